// The window's shared objects (ids of the main window) and the application's context
// properties exist at run time only, out of qmllint's sight.
// qmllint disable unqualified
import QtQuick
import QtQuick.Layouts
import Styles
import ui.Components as Components
// The program registers this module at run time; qmllint cannot read it.
// qmllint disable import
import zov.enums
import "../../Diagnostics.js" as Diagnostics

// The voicemail tab: personal voicemails or shared ones by ticket state, searched and paged.
Item {
    id: root

    // The theme in force, read without qmllint knowing its members.
    function theme() { return CurrentStyle.object }

    readonly property var manager: ZOVApplication.modules.voicemails
    readonly property var models: ZOVApplication.models
    // The mailbox module's dialogs.
    property var handleDialog: null
    property var transcriptDialog: null
    property var removing: null

    objectName: "voicemails"

    MouseArea {
        anchors.fill: parent
        onClicked: root.forceActiveFocus()
    }
    SaveDialog { id: saveDialog }
    Connections {
        id: removeOneAnswer

        target: messageBox
        enabled: false

        function onOkClicked() {
            // Read first: the service counts it read before it goes.
            root.removing.markAsRead()
            root.manager.qmlRemoveVoicemail(root.removing)
        }
    }
    Connections {
        id: removeAllAnswer

        target: messageBox
        enabled: false

        function onOkClicked() { root.manager.qmlRemoveAll() }
    }
    ColumnLayout {
        anchors.fill: parent
        spacing: 8

        RowLayout {
            Layout.fillWidth: true

            Components.TabBar {
                id: views

                objectName: "voicemailViews"
                Layout.preferredWidth: 200
                Layout.preferredHeight: 42
                currentIndex: 0
                onCurrentIndexChanged: root.manager.personalView = currentIndex === 0
                Component.onCompleted: root.manager.personalView = currentIndex === 0

                Components.TabButton {
                    objectName: "personalTab"
                    text: qsTr("Personal")
                    unreadDot.count: root.models.unreadVoicemailsCount
                    unreadDot.color: "#303F99"
                }
                Components.TabButton {
                    objectName: "sharedTab"
                    text: qsTr("Shared")
                    unreadDot.count: root.models.unreadTicketsCommonCount
                    unreadDot.color: "#303F99"
                }
            }
            Item { Layout.fillWidth: true }
            Repeater {
                model: [{ "text": qsTr("New"), "state": Ticket.Added },
                        { "text": qsTr("In progress"), "state": Ticket.InProgress },
                        { "text": qsTr("Closed"), "state": Ticket.Closed }]

                Components.RectButton {
                    required property var modelData

                    objectName: "filter_" + modelData.state
                    visible: !root.manager.personalView
                    text: modelData.text
                    fontPixelSize: 12
                    // The chosen filter is the marked one: shaded and bold, the others plain.
                    style: root.theme().button2
                    font.bold: checked
                    checked: root.manager.searchType === modelData.state
                    Accessible.name: text
                    onClicked: root.manager.searchType = modelData.state
                }
            }
        }
        MailboxList {
            id: list

            objectName: "voicemailsList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            model: root.models.voicemails
            allRowsCount: root.manager.allRowsCount
            Accessible.role: Accessible.List
            Accessible.name: qsTr("Voicemails")
            onEndReached: root.manager.requestNextRows()

            delegate: VoicemailDelegate {
                width: ListView.view.width
                shared: !root.manager.personalView
                focused: list.activeFocus && ListView.isCurrentItem
                onSaveRequested: saveDialog.saveItem(listItem)
                onPlayRequested: {
                    listItem.download(true)
                    if (root.manager.personalView)
                        listItem.markAsRead()
                    player.listenTo(listItem)
                }
                onRemoveRequested: {
                    root.removing = listItem
                    messageBox.show(qsTr("Information"),
                                    qsTr("Are you sure you want to remove this voicemail?"),
                                    true, true, removeOneAnswer)
                }
                onTranscriptRequested: {
                    root.models.selectedVoicemail = listItem
                    Diagnostics.sendDiagnosticsText("voicemailPersonal_transcript")
                    if (root.transcriptDialog)
                        root.transcriptDialog.show()
                }
                onHandleRequested: {
                    root.models.selectedVoicemail = listItem
                    Diagnostics.sendDiagnosticsText("voicemailCommon_handleVoicemail")
                    if (root.handleDialog)
                        root.handleDialog.show()
                }
            }
        }
        MailboxPlayer {
            id: player

            Layout.fillWidth: true
        }
        Components.SearchBar {
            objectName: "voicemailsSearch"
            Layout.fillWidth: true
            visible: !player.visible
            removeAllVisible: root.manager.personalView
            Component.onCompleted: text = root.manager.searchText
            onTextChanged: root.manager.searchText = text
            onRemoveAllClicked: messageBox.show(qsTr("Information"),
                                                qsTr("Are you sure you want to remove all voicemails?"),
                                                true, true, removeAllAnswer)
        }
    }
}
