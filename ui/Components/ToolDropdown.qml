import QtQuick
import Styles

// A tool button with a drop arrow beside it when it has more than one entry to choose from.
GlobalListPopupConnector {
    id: root

    property QtObject style: CurrentStyle.object.defaultButtonStyle
    property QtObject dropIndicatorStyle: CurrentStyle.object.dropIndicator
    property bool dropButtonVisible: count > 1
    property bool defaultButtonExpandsPopup: false
    property alias iconSource: mainButton.iconSource
    property alias iconSize: mainButton.iconSize
    property alias iconNormalColor: mainButton.iconNormalColor
    property alias iconPressedColor: mainButton.iconPressedColor
    property alias iconHoveredColor: mainButton.iconHoveredColor
    property alias iconDisabledColor: mainButton.iconDisabledColor
    property alias backgroundNormalColor: mainButton.backgroundNormalColor
    property alias backgroundPressedColor: mainButton.backgroundPressedColor
    property alias backgroundHoveredColor: mainButton.backgroundHoveredColor
    property alias backgroundDisabledColor: mainButton.backgroundDisabledColor
    property alias tip: mainButton.tip

    signal defaultClicked

    height: 34
    implicitWidth: 34 + (dropButtonVisible ? 20 : 0)

    ToolButton {
        id: mainButton

        anchors.left: parent.left
        anchors.right: arrow.visible ? arrow.left : parent.right
        height: parent.height
        style: root.style
        radius: 5
        focusPolicy: Qt.TabFocus
        onPressed: root.setDropArrowPressed()
        onClicked: root.defaultButtonExpandsPopup ? root.openPopup() : root.defaultClicked()
    }
    DropArrowButton {
        id: arrow

        anchors.right: parent.right
        height: parent.height
        visible: root.dropButtonVisible
        connector: root
        indicatorStyle: root.dropIndicatorStyle
    }
}
