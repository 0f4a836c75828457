import QtQuick
import QtQuick.Layouts
import Styles
import ui.Components as Components

// A plain notice: icon, header, a sub-header that scrolls sideways, and an optional button.
Item {
    id: root

    property var content: ({})
    readonly property bool blockAutoClose: false
    readonly property string buttonName: content && content.buttonName ? String(content.buttonName) : ""
    readonly property QtObject style: CurrentStyle.object.trayNotification

    signal answered(var data)

    implicitHeight: 58

    // The window's close button (32 px, 4 px from the corner) stands over the right end: the
    // row stops 8 px short of it, so that the action button never touches it.
    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 20
        anchors.rightMargin: 44
        spacing: 16

        NotificationIcon {
            iconName: root.content && root.content.iconName ? String(root.content.iconName) : ""
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2

            Text {
                objectName: "headerText"
                Layout.fillWidth: true
                textFormat: Text.PlainText
                text: root.content && root.content.headerText ? String(root.content.headerText) : ""
                elide: Text.ElideRight
                color: root.style.textColor
                font.family: fontBold.name
                font.bold: true
                font.pixelSize: 14
            }
            Components.TextSlider {
                id: subHeader

                objectName: "subHeaderText"
                Layout.fillWidth: true
                Layout.preferredHeight: 16
                text: root.content && root.content.subHeaderText ? String(root.content.subHeaderText) : ""
                color: root.style.textColor
                font: Qt.font({ "family": fontMedium.name, "weight": Font.Medium, "pixelSize": 12 })
                animateAlways: true
                animateDuration: 1000 + 2 * contentWidth
            }
        }
        Components.RectButton {
            objectName: "actionButton"
            Layout.preferredWidth: 62
            Layout.preferredHeight: 18
            visible: root.buttonName !== ""
            style: root.style.button
            radius: 8
            fontPixelSize: 12
            leftRightPadding: 4
            text: root.buttonName
            onClicked: root.answered({})
        }
    }
}
