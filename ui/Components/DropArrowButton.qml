import QtQuick
import zov.utility

// The drop arrow of the drop-downs; it turns over while its control's popup is open.
ToolButton {
    id: root

    required property GlobalListPopupConnector connector
    property QtObject indicatorStyle

    width: 20
    // The control it belongs to takes the keyboard focus in its place.
    focusPolicy: Qt.NoFocus
    activeFocusOnTab: false
    Accessible.name: connector.isPopupOpenedForThis ? qsTr("Close the list") : qsTr("Open the list")
    iconSize: 20
    iconSource: ZOVUtility.getImage("arrow_drop_down.svg")
    iconRotation: connector.isPopupOpenedForThis ? 180 : 0
    iconNormalColor: indicatorStyle.iconNormalColor
    iconPressedColor: indicatorStyle.iconPressedColor
    iconHoveredColor: indicatorStyle.iconHoveredColor
    iconDisabledColor: indicatorStyle.iconDisabledColor
    backgroundNormalColor: "transparent"
    backgroundPressedColor: "transparent"
    backgroundHoveredColor: "transparent"
    backgroundDisabledColor: "transparent"
    onPressed: connector.setDropArrowPressed()
    onClicked: connector.openPopup()
}
