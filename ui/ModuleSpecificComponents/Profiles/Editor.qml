import QtQuick
import QtQuick.Layouts
import Styles
import ui.Components as Components

// How long the checked profile stays on: until further notice (null) or for a while.
ColumnLayout {
    id: root

    property var checkedProfile: null

    signal accepted(var endDate)

    spacing: 8

    Text {
        Layout.fillWidth: true
        elide: Text.ElideRight
        text: root.checkedProfile ? root.checkedProfile.name : ""
        color: CurrentStyle.object.sideMenu.textColor
        font.family: fontBold.name
        font.bold: true
        font.pixelSize: 13
    }
    Repeater {
        model: [
            { "text": qsTr("Until further notice"), "minutes": 0 },
            { "text": qsTr("For one hour"), "minutes": 60 },
            { "text": qsTr("For four hours"), "minutes": 240 }
        ]

        Components.RectButton {
            required property var modelData

            Layout.fillWidth: true
            style: CurrentStyle.object.button2
            text: modelData.text
            onClicked: root.accepted(modelData.minutes === 0
                                     ? null : new Date(Date.now() + modelData.minutes * 60000))
        }
    }
}
