import QtQuick
import Styles
import zov.utility
import ui.Components as Components

// "Reconnecting..." while the session has lost its connection to the service.
Row {
    id: root

    property bool shown: false

    spacing: 8
    opacity: shown ? 1 : 0
    visible: opacity > 0

    Behavior on opacity { NumberAnimation { duration: 250 } }

    Components.SvgIcon {
        anchors.verticalCenter: parent.verticalCenter
        iconSize: 20
        source: ZOVUtility.getImage("signal_cellular_off.svg")
        color: CurrentStyle.object.basics.errorColor
    }
    Text {
        anchors.verticalCenter: parent.verticalCenter
        text: qsTr("Reconnecting...")
        color: "#FFFFFF"
        font.family: fontRegular.name
        font.pixelSize: 13
    }
}
