import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The program's window until the full user interface is part of it: the product, the state of
// the connection, and the calls that came from links or other programs, each of which waits
// for the user's confirmation before it is placed.
ApplicationWindow {
    id: window

    width: 420
    height: 320
    visible: true
    title: PRODUCT_NAME

    onActiveChanged: ZOVApplication.isWindowActive = active && visible

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 16
        spacing: 12

        Label {
            text: PRODUCT_NAME + " " + APP_VERSION
            font.bold: true
        }

        Label {
            objectName: "connectionLabel"
            text: ZOVApplication.websocket.connected ? qsTr("Connected") : qsTr("Not connected")
        }

        ListView {
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 8
            model: ZOVApplication.models.pendingCmdlActions

            delegate: RowLayout {
                required property var listItem

                width: ListView.view.width
                visible: listItem.type === "call" && !listItem.confirmed

                Label {
                    Layout.fillWidth: true
                    text: qsTr("Call %1?").arg(listItem.data)
                    elide: Text.ElideRight
                }
                Button {
                    text: qsTr("Call")
                    onClicked: listItem.confirm()
                }
                Button {
                    text: qsTr("Dismiss")
                    onClicked: listItem.removeFromSourceModel()
                }
            }
        }
    }
}
