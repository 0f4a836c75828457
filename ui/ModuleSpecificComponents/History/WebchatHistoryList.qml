// The window's shared objects (ids of the main window) and the application's context
// properties exist at run time only, out of qmllint's sight.
// qmllint disable unqualified
import QtQuick
import QtQuick.Layouts
import Styles
import ui.Components as Components

// The user's own finished web chats by day, newest first, under the one tab "All"; the next
// page is asked for at the end of the list. While it shows, a chat that ends reloads the first
// page.
Item {
    id: root

    readonly property var manager: ZOVApplication.modules.webchatSessions
    readonly property var models: ZOVApplication.models
    readonly property var rows: models.webchatSessionHistory
    function theme() { return CurrentStyle.object }

    objectName: "webchatHistoryList"

    Component.onCompleted: {
        manager.isDisplayingHistory = true
        manager.getHistory(true)
    }
    Component.onDestruction: manager.isDisplayingHistory = false

    ColumnLayout {
        anchors.fill: parent
        spacing: 8

        Components.TabBar {
            Layout.fillWidth: true
            Layout.preferredHeight: 36
            currentIndex: 0

            Components.TabButton {
                objectName: "webchatHistoryAllTab"
                text: qsTr("All")
            }
        }
        ListView {
            id: list

            objectName: "webchatHistoryRows"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            model: root.rows
            activeFocusOnTab: true
            Accessible.role: Accessible.List
            Accessible.name: qsTr("Livechat History")
            section.property: "listItem.sectionName"
            section.delegate: Text {
                required property string section

                width: ListView.view.width
                height: 28
                verticalAlignment: Text.AlignBottom
                text: section
                font.family: fontMedium.name
                font.pixelSize: 12
                color: root.theme().module.headerTextColor
            }
            delegate: WebchatHistoryDelegate {
                width: list.width
                onInfoClicked: entry => {
                    root.models.qmlSetSelectedWebchatSessionHistory(entry, root.rows)
                    globalSignals.requestWebchatHistoryDetails()
                }
            }
            onAtYEndChanged: if (atYEnd && count > 0) root.manager.getHistory()
            footer: Text {
                width: ListView.view.width
                height: 32
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                textFormat: Text.PlainText
                text: root.manager.isLoadingHistory
                      && (root.manager.allHistoryRowsCount < 0
                          || root.rows.count < root.manager.allHistoryRowsCount)
                      ? qsTr("Loading...") : qsTr("No more data")
                font.family: fontRegular.name
                font.pixelSize: 12
                color: root.theme().module.headerTextColor
            }
        }
    }
}
