import QtQuick
import Styles
import zov.utility

// The expander of the list sections: a drop arrow that points up while the section is collapsed.
ToolButton {
    property bool expanded: true

    width: 40
    height: 40
    iconSource: ZOVUtility.getImage("arrow_drop_down.svg")
    iconRotation: expanded ? 0 : 180
    iconNormalColor: CurrentStyle.object.dropIndicator.iconNormalColor
    iconHoveredColor: iconNormalColor
    iconPressedColor: iconNormalColor
    Accessible.name: expanded ? qsTr("Collapse") : qsTr("Expand")
}
