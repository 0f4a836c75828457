// The window's shared objects (ids of the main window) and the application's context
// properties exist at run time only, out of qmllint's sight.
// qmllint disable unqualified
import QtQuick
import QtQuick.Controls as QQC
import Styles
import ui.Components as Components
import ui.ModuleSpecificComponents.Sms as Sms
// The program registers this module at run time; qmllint cannot read it.
// qmllint disable import
import zov.utility

// The SMS sent from the user's account, newest at the bottom, and the editor of a new one.
Components.ModuleBackground {
    id: root

    property string title: qsTr("Sms")
    // From globalSignals.initSms: the numbers put into the editor, which then opens.
    property string editorNumbersString
    property bool editorExpanded
    function theme() { return CurrentStyle.object }

    signal close(string previousModuleName, var initData)

    objectName: "sms"

    content: Component {
        Item {
            id: page

            Connections {
                target: globalSignals

                function onInitSms(dstNumber) {
                    editor.numbersString = dstNumber
                    editor.expanded = true
                }
                function onRequestMessageTemplates() { templates.show() }
            }
            ListView {
                id: messages

                objectName: "smsList"
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.top: parent.top
                anchors.bottom: editor.top
                anchors.margins: 16
                clip: true
                spacing: 12
                verticalLayoutDirection: ListView.BottomToTop
                model: ZOVApplication.models.smsMessages
                activeFocusOnTab: true
                Accessible.role: Accessible.List
                Accessible.name: qsTr("Sent SMS")
                QQC.ScrollIndicator.vertical: Components.ScrollIndicator {}
                header: Item { height: 44 }
                footer: Components.Label {
                    objectName: "smsFooter"
                    width: ListView.view ? ListView.view.width : 0
                    height: 32
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    // A failed page says so: an account without SMS would wait for ever.
                    text: ZOVApplication.modules.sms.pageFailed
                          ? qsTr("Loading failed")
                          : messages.count < ZOVApplication.modules.sms.allRowsCount
                            ? qsTr("Loading...") : qsTr("No more data")
                }
                // The oldest messages are at the top.
                onAtYBeginningChanged: if (atYBeginning && count > 0)
                                           ZOVApplication.modules.sms.requestNextRows()

                delegate: Sms.SmsCard {
                    width: ListView.view.width
                }
            }
            Sms.SmsEditor {
                id: editor

                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                anchors.margins: 16
                numbersString: root.editorNumbersString
                expanded: root.editorExpanded
            }
            Components.RoundButton {
                objectName: "newSmsButton"
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                anchors.margins: 14
                visible: !editor.expanded
                size: 44
                style: root.theme().button3
                iconSource: ZOVUtility.getImage("add.svg")
                tip: qsTr("New SMS")
                Accessible.name: tip
                onClicked: editor.expanded = true
            }
            Sms.MessageTemplatesDialog {
                id: templates

                anchors.fill: parent
            }
        }
    }
}
