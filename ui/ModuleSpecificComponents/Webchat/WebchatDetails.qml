// qmllint disable unqualified
import QtQuick
import QtQuick.Layouts
import Styles
import ui.Components as Components
import "Utility.js" as Utility

// One live chat: the visitor's header with return and end, the messages from the oldest at the
// top (older pages come when the oldest shows), the end notice, the visitor's typing dots and
// the input, blocked while a request runs or the chat has ended.
Item {
    id: root

    property var session: null
    property real popupHeight: 400
    function theme() { return CurrentStyle.object }
    function resetInput() { input.setText(session ? session.messageText : "") }

    signal closeRequested

    objectName: "webchatDetails"

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Header {
            Layout.fillWidth: true
            session: root.session
            onCloseRequested: root.closeRequested()
        }
        ListView {
            id: messages

            objectName: "webchatMessages"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            spacing: 2
            model: root.session ? root.session.messages : null
            activeFocusOnTab: true
            Accessible.role: Accessible.List
            Accessible.name: qsTr("Messages")
            delegate: MessageDelegate {
                width: messages.width
                checkDelivery: true
                editable: true
                onFullyShown: messageId => {
                    if (root.session && !root.session.isLoading && root.session.isOldestMessage(messageId))
                        root.session.fetchMessages()
                }
            }
            onCountChanged: followEnd.restart()

            // The list follows its end whenever a message comes or goes.
            Timer {
                id: followEnd

                interval: 0
                onTriggered: messages.positionViewAtEnd()
            }
            Keys.onPressed: event => {
                if (event.modifiers & Qt.ControlModifier && event.key === Qt.Key_Home) {
                    positionViewAtBeginning()
                    event.accepted = true
                } else if (event.modifiers & Qt.ControlModifier && event.key === Qt.Key_End) {
                    positionViewAtEnd()
                    event.accepted = true
                }
            }

            // Message times read "hh:mm" today: refreshed every hour.
            Timer {
                interval: 3600000
                repeat: true
                running: true
                onTriggered: {
                    const list = root.session ? root.session.messages : null
                    for (let row = 0; list && row < list.count; ++row)
                        list.qmlGetByIndex(row).updateMessageCreatedWhenText()
                }
            }
        }
        Rectangle {
            objectName: "webchatEndedFooter"
            Layout.fillWidth: true
            Layout.preferredHeight: visible ? endedColumn.implicitHeight + 16 : 0
            visible: root.session !== null && root.session.isEnded
            color: root.theme().module.backgroundColor2

            Column {
                id: endedColumn

                anchors.centerIn: parent
                spacing: 6

                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: root.session
                          ? qsTr("The chat was ended at %1 by %2")
                                .arg(Qt.formatTime(root.session.endedWhen, "hh:mm"))
                                .arg(Utility.endedByText(root.session.endedBy, qsTr("the customer"),
                                                         qsTr("agent")))
                          : ""
                    textFormat: Text.PlainText
                    font.family: fontRegular.name
                    font.pixelSize: 13
                    color: root.theme().module.defaultTextColor
                }
                Components.RectButton {
                    objectName: "closeChatButton"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: qsTr("Close the chat")
                    Accessible.name: text
                    onClicked: root.session.terminate()
                }
            }
        }
        TypingIndicator {
            Layout.leftMargin: 16
            Layout.preferredHeight: 16
            running: root.session !== null && root.session.remoteIsTyping
        }
        Input {
            id: input

            Layout.fillWidth: true
            Layout.margins: 8
            Layout.minimumHeight: 42
            Layout.maximumHeight: Math.max(42, root.popupHeight / 3)
            blocked: !root.session || root.session.isLoading || root.session.isEnded
            onTextEdited: text => {
                if (!root.session)
                    return
                root.session.isTyping = text !== ""
                root.session.messageText = text
            }
            onAccepted: text => {
                if (root.session && text.trim() !== "")
                    root.session.sendMessage(text)
            }
        }
    }
}
