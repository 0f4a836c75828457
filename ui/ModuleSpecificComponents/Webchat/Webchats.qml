// ZOVApplication, window and the font loaders come from the program at run time.
// qmllint disable unqualified
import QtQuick
import QtQuick.Controls as QQC
import Styles
import ui.Components as Components
import "Utility.js" as Utility

// The strip of the user's web chats under the calls: a tab per reserved session, left to right,
// then the reserve button of the next waiting session; slide buttons at the ends when tabs are
// out of view, marked while those hold unread messages. A tab opens its session's popup. No
// height while the user has no chat and none waits.
Item {
    id: root

    readonly property var models: ZOVApplication.models
    readonly property var manager: ZOVApplication.modules.webchatSessions
    readonly property var reserved: models.reservedWebchatSessions
    readonly property var nextWaiting: models.nextWaitingWebchatSession
    readonly property bool shown: manager.isInitialized && (tabs.count > 0 || nextWaiting !== null)
    property alias popup: popup
    property alias tabs: tabs
    // The shown chat whose tab was pressed: the press, outside the popup, may have closed it
    // already, and the click that follows must leave it closed.
    property var closedByPress: null
    function tabPressed(session) {
        closedByPress = popup.visible && models.selectedWebchatSession === session ? session : null
    }
    property bool leftUnread: false
    property bool rightUnread: false
    function theme() { return CurrentStyle.object }

    // Opens the popup on a session, or switches to it; the shown one closes it.
    function tabClicked(session) {
        if (closedByPress === session) {
            closedByPress = null
            popup.close()
            return
        }
        if (!popup.opened) {
            models.selectedWebchatSession = session
            popup.open()
        } else if (models.selectedWebchatSession !== session) {
            models.selectedWebchatSession = session
        } else {
            popup.close()
        }
    }

    // The rows of the tabs wholly in view, as the manager counts them.
    function visibleRows() {
        const rows = []
        for (let row = 0; row < tabs.count; ++row) {
            const item = tabs.itemAtIndex(row)
            if (item && item.x >= tabs.contentX && item.x + item.width <= tabs.contentX + tabs.width)
                rows.push(String(row))
        }
        return rows
    }
    function updateSlideMarks() {
        const rows = visibleRows()
        leftUnread = manager.unreadMessagesCountLeftOfSessionView(rows) > 0
        rightUnread = manager.unreadMessagesCountRightOfSessionView(rows) > 0
    }

    objectName: "webchats"
    implicitHeight: shown ? 56 : 0
    visible: shown
    clip: true

    Rectangle {
        anchors.fill: parent
        color: root.theme().module.backgroundColor2
    }

    TabsSlideButton {
        id: leftSlide

        objectName: "webchatsSlideLeft"
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        visible: tabs.contentX > 10
        iconName: "arrow_back.svg"
        marked: root.leftUnread
        Accessible.name: qsTr("Show chats to the left")
        onClicked: tabs.contentX = Math.max(0, tabs.contentX - 215)
    }

    ListView {
        id: tabs

        objectName: "webchatTabs"
        anchors.left: leftSlide.visible ? leftSlide.right : parent.left
        anchors.right: rightSide.left
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.leftMargin: 4
        orientation: ListView.Horizontal
        spacing: 4
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: root.reserved
        delegate: TabButtonDelegate {
            required property var listItem
            required property int index

            session: listItem
            tabIndex: index
            height: tabs.height
            current: root.popup.opened && root.models.selectedWebchatSession === listItem
            onPressed: root.tabPressed(listItem)
            onClicked: root.tabClicked(listItem)
            onUnreadChanged: root.updateSlideMarks()
        }
        onContentXChanged: root.updateSlideMarks()
        onCountChanged: root.updateSlideMarks()
        onWidthChanged: root.updateSlideMarks()
    }

    Row {
        id: rightSide

        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        anchors.rightMargin: 4
        spacing: 4

        TabsSlideButton {
            objectName: "webchatsSlideRight"
            anchors.verticalCenter: parent.verticalCenter
            visible: tabs.contentX + tabs.width < tabs.contentWidth - 10
            iconName: "arrow_forward.svg"
            marked: root.rightUnread
            Accessible.name: qsTr("Show chats to the right")
            onClicked: tabs.contentX = Math.min(tabs.contentWidth - tabs.width, tabs.contentX + 215)
        }
        ReserveButton {
            anchors.verticalCenter: parent.verticalCenter
            session: root.nextWaiting
            onClicked: {
                const session = root.nextWaiting
                session.reserve()
                if (!root.popup.opened) {
                    root.models.selectedWebchatSession = session
                    root.popup.open()
                }
            }
        }
    }

    WebchatDetailsPopup {
        id: popup

        parent: QQC.Overlay.overlay
        session: root.models.selectedWebchatSession
        // Under the strip, so the tabs stay in reach while a chat is open.
        onAboutToShow: {
            dimTop = root.mapToItem(parent, 0, root.height).y
            y = Math.max(0, Math.min(dimTop + 4, parent.height - fullHeight))
        }
        onClosed: root.models.selectedWebchatSession = null
    }

    Connections {
        target: globalSignals
        function onRequestWebchatDetails() {
            if (!popup.opened)
                popup.open()
        }
    }
}
