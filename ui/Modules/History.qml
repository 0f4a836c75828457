// The window's shared objects (ids of the main window) and the application's context
// properties exist at run time only, out of qmllint's sight.
// qmllint disable unqualified
import QtQuick
import QtQuick.Layouts
import ui.Components as Components
import ui.ModuleSpecificComponents.History as History

// The history of the user's calls and, beside it, of the web chats.
Components.ModuleBackground {
    id: root

    property string title: qsTr("Calls history")
    property int selectedTabIndex: 0

    signal close(string previousModuleName, var initData)

    objectName: "history"

    content: Component {
        ColumnLayout {
            anchors.fill: parent
            anchors.leftMargin: 16
            anchors.rightMargin: 16
            anchors.bottomMargin: 8
            spacing: 8

            Components.TabBar {
                objectName: "historyTabs"
                Layout.fillWidth: true
                Layout.preferredHeight: 42
                currentIndex: root.selectedTabIndex
                onCurrentIndexChanged: root.selectedTabIndex = currentIndex

                Components.TabButton {
                    objectName: "callsHistoryTab"
                    text: qsTr("Calls")
                }
                Components.TabButton {
                    objectName: "chatHistoryTab"
                    text: qsTr("Chat")
                }
            }
            Loader {
                Layout.fillWidth: true
                Layout.fillHeight: true
                sourceComponent: root.selectedTabIndex === 1 ? chatHistory : callHistory
            }
            Component {
                id: callHistory

                History.CallHistoryList {}
            }
            Component {
                id: chatHistory

                History.WebchatHistoryList {}
            }
        }
    }
}
