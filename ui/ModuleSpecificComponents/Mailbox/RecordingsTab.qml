// The window's shared objects (ids of the main window) and the application's context
// properties exist at run time only, out of qmllint's sight.
// qmllint disable unqualified
import QtQuick
import QtQuick.Layouts
import ui.Components as Components

// The recordings tab: the user's call recordings, searched and paged.
Item {
    id: root

    readonly property var manager: ZOVApplication.modules.recordings
    property var removing: null

    objectName: "recordings"

    MouseArea {
        anchors.fill: parent
        onClicked: root.forceActiveFocus()
    }
    SaveDialog { id: saveDialog }
    Connections {
        id: removeOneAnswer

        target: messageBox
        enabled: false

        function onOkClicked() { root.manager.qmlRemoveRecording(root.removing) }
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

        MailboxList {
            id: list

            objectName: "recordingsList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            model: ZOVApplication.models.recordings
            allRowsCount: root.manager.allRowsCount
            Accessible.role: Accessible.List
            Accessible.name: qsTr("Recordings")
            onEndReached: root.manager.requestNextRows()

            delegate: RecordingDelegate {
                width: ListView.view.width
                focused: list.activeFocus && ListView.isCurrentItem
                onSaveRequested: saveDialog.saveItem(listItem)
                onPlayRequested: {
                    listItem.download(true)
                    player.listenTo(listItem)
                }
                onRemoveRequested: {
                    root.removing = listItem
                    messageBox.show(qsTr("Information"),
                                    qsTr("Are you sure you want to remove this recording?"),
                                    true, true, removeOneAnswer)
                }
            }
        }
        MailboxPlayer {
            id: player

            Layout.fillWidth: true
        }
        Components.SearchBar {
            objectName: "recordingsSearch"
            Layout.fillWidth: true
            visible: !player.visible
            Component.onCompleted: text = root.manager.searchText
            onTextChanged: root.manager.searchText = text
            onRemoveAllClicked: messageBox.show(qsTr("Information"),
                                                qsTr("Are you sure you want to remove all recordings?"),
                                                true, true, removeAllAnswer)
        }
    }
}
