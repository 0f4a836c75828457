import QtQuick
import Styles

// A round button with a drop arrow beside it when it has more than one entry to choose from.
GlobalListPopupConnector {
    id: root

    property QtObject style: CurrentStyle.object.defaultButtonStyle
    property QtObject dropIndicatorStyle: CurrentStyle.object.dropIndicator
    property alias dropButtonVisible: arrow.visible
    property bool defaultButtonExpandsPopup: false
    property alias iconSource: mainButton.iconSource
    property alias iconSize: mainButton.iconSize
    property alias iconNormalColor: mainButton.iconNormalColor
    property alias iconPressedColor: mainButton.iconPressedColor
    property alias iconDisabledColor: mainButton.iconDisabledColor
    property alias backgroundNormalColor: mainButton.backgroundNormalColor
    property alias backgroundPressedColor: mainButton.backgroundPressedColor
    property alias backgroundDisabledColor: mainButton.backgroundDisabledColor
    property alias tip: mainButton.tip

    signal defaultClicked

    height: 34
    implicitWidth: 34 + (dropButtonVisible ? 20 : 0)

    RoundButton {
        id: mainButton

        anchors.verticalCenter: parent.verticalCenter
        size: 34
        style: root.style
        onPressed: root.setDropArrowPressed()
        onClicked: root.defaultButtonExpandsPopup ? root.openPopup() : root.defaultClicked()
    }
    DropArrowButton {
        id: arrow

        anchors.right: parent.right
        height: parent.height
        visible: root.count > 1
        connector: root
        indicatorStyle: root.dropIndicatorStyle
    }
}
