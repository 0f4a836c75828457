// The window's shared objects (ids of the main window) and the application's context
// properties exist at run time only, out of qmllint's sight.
// qmllint disable unqualified
import QtQuick
import QtQuick.Layouts
import QtQuick.Controls as QQC
import Styles
import ui.Components as Components

// The finished web chats of a queue, grouped by day, under the choice that leads back to the
// calls: the next page is asked for at the end of the list; the user's own chats open in the
// history details.
ColumnLayout {
    id: root

    property alias model: list.model
    property int totalCount: 0
    function theme() { return CurrentStyle.object }

    signal requestMore
    signal kindChosen(int kind)

    function openChat(entry) {
        ZOVApplication.models.qmlSetSelectedWebchatSessionHistory(entry, model)
        globalSignals.requestWebchatHistoryDetails()
    }

    spacing: 0

    HistoryBar {
        objectName: "chatHistoryBar"
        kind: 1
        kindShown: true
        onKindChosen: chosen => root.kindChosen(chosen)
    }
    ListView {
        id: list

        objectName: "chatHistoryListView"
        Layout.fillWidth: true
        Layout.fillHeight: true
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        activeFocusOnTab: true
        keyNavigationEnabled: true
        highlightMoveDuration: 0
        Accessible.role: Accessible.List
        Accessible.name: qsTr("Chats history")
        QQC.ScrollIndicator.vertical: Components.ScrollIndicator {}
        section.property: "listItem.section"
        section.delegate: Text {
            required property string section

            width: ListView.view ? ListView.view.width : 0
            height: 26
            leftPadding: 12
            verticalAlignment: Text.AlignVCenter
            text: section
            color: root.theme().module.headerTextColor
            font.family: fontMedium.name
            font.pixelSize: 11
        }
        onAtYEndChanged: if (atYEnd && count > 0) root.requestMore()
        Keys.onReturnPressed: {
            const row = currentItem as ChatHistoryDelegate
            if (row && row.own)
                root.openChat(row.listItem)
        }

        delegate: ChatHistoryDelegate {
            width: list.width
            focused: list.activeFocus && ListView.isCurrentItem
            onOpenRequested: entry => root.openChat(entry)
        }
        footer: Text {
            objectName: "chatHistoryFooter"
            width: list.width
            height: 32
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            textFormat: Text.PlainText
            text: list.count < root.totalCount ? qsTr("Loading...") : qsTr("No more data")
            color: root.theme().module.headerTextColor
            font.family: fontRegular.name
            font.pixelSize: 12
        }
    }
}
