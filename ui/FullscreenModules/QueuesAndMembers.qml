// The window's shared objects (ids of the main window) and the application's context
// properties exist at run time only, out of qmllint's sight.
// qmllint disable unqualified
import QtQuick
import QtQuick.Layouts
import QtQuick.Controls as QQC
import Styles
import ui
import ui.Components as Components
import ui.ModuleSpecificComponents.Queues as Queues

// The operator dashboard's queues: the visible queues (a click selects one), its statistics and
// its members, sorted as the user chooses.
Rectangle {
    id: root

    readonly property var registry: ZOVApplication.models
    readonly property var queue: registry.selectedQueue
    property bool statsShown: true
    property bool reordering: false
    readonly property int margins: 8
    function theme() { return CurrentStyle.object }

    objectName: "queuesAndMembers"
    color: root.theme().module.backgroundColor1
    // What the pane needs: one queue, the selected queue's buttons and statistics, and two
    // whole members (the split it lies in keeps at least this). The selected queue's part is a
    // layout of its own, not one nested in another: a nested layout's implicit height is brought
    // up to date only when the outer one is laid out, so this would read a stale one.
    implicitHeight: 3 * margins + queues.rowHeight + selected.implicitHeight

    ListView {
        id: queues

        // Whole queue rows, none cut through: up to a third of the pane, and no more than
        // the selected queue's part leaves.
        readonly property int rowHeight: 64
        readonly property int shareRows: Math.floor(root.height * 0.35 / rowHeight)
        readonly property int roomRows: Math.floor((root.height - root.implicitHeight) / rowHeight) + 1

        objectName: "operatorQueuesList"
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.margins: root.margins
        height: Math.min(Math.max(contentHeight, rowHeight),
                         rowHeight * Math.max(1, Math.min(shareRows, roomRows)))
        clip: true
        model: root.registry.visibleQueues
        boundsBehavior: Flickable.StopAtBounds
        activeFocusOnTab: count > 0
        keyNavigationEnabled: true
        highlightMoveDuration: 0
        Accessible.role: Accessible.List
        Accessible.name: qsTr("Queues")
        QQC.ScrollIndicator.vertical: Components.ScrollIndicator {}
        Keys.onReturnPressed: root.registry.selectedQueue = model.qmlGetIdByIndex(currentIndex) !== ""
                              ? root.registry.queues.qmlGetById(model.qmlGetIdByIndex(currentIndex))
                              : null

        delegate: Queues.QueueDelegate {
            width: queues.width
            focused: queues.activeFocus && ListView.isCurrentItem
            expanded: root.queue !== null && listItem !== null && listItem.id === root.queue.id
            onSelected: root.registry.selectedQueue = listItem
        }
    }
    ColumnLayout {
        id: selected

        anchors.top: queues.bottom
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.margins: root.margins
        spacing: 6

        Text {
            objectName: "operatorMembersTitle"
            Layout.fillWidth: true
            elide: Text.ElideRight
            textFormat: Text.PlainText
            text: root.queue ? root.queue.name + " (" + root.queue.members.count + ")" : ""
            color: root.theme().module.defaultTextColor
            font.family: fontMedium.name
            font.pixelSize: 14
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        // The queue's buttons wrap onto a second line in a narrow pane; a button wider than
        // the whole pane elides its text and shows it whole in its tip.
        Flow {
            id: actions

            objectName: "operatorMemberActions"
            Layout.fillWidth: true
            Layout.preferredHeight: implicitHeight
            spacing: 6

            Components.RectButton {
                id: membersButton

                objectName: "operatorMembersButton"
                width: Math.min(implicitWidth, actions.width)
                height: 28
                leftRightPadding: 10
                fontPixelSize: 13
                enabled: root.queue !== null
                style: root.theme().button2
                text: qsTr("Add/Remove Member")
                Accessible.name: text
                onClicked: {
                    Assets.usage("queueDetails_addMember")
                    root.queue.initMembersPopupModel()
                    picker.open()
                }

                Queues.MemberPicker {
                    id: picker

                    y: membersButton.height + 4
                    queue: root.queue
                }
            }
            Components.RectButton {
                objectName: "operatorStatsButton"
                width: Math.min(implicitWidth, actions.width)
                height: 28
                leftRightPadding: 10
                fontPixelSize: 13
                style: root.theme().button2
                text: qsTr("Show Statistics")
                Accessible.name: text
                onClicked: root.statsShown = !root.statsShown
            }
            Components.RectButton {
                id: sortButton

                objectName: "operatorSortButton"
                width: Math.min(implicitWidth, actions.width)
                height: 28
                leftRightPadding: 10
                fontPixelSize: 13
                enabled: root.queue !== null
                style: root.theme().button2
                text: qsTr("Sort members")
                Accessible.name: text
                onClicked: sortMenu.openBelow(sortButton)
            }
        }
        Queues.SortMembersMenu {
            id: sortMenu

            queue: root.queue
            onReorderingChanged: root.reordering = reordering
        }
        Queues.QueueStats {
            objectName: "operatorQueueStats"
            Layout.fillWidth: true
            Layout.minimumHeight: implicitHeight
            visible: root.statsShown && root.queue !== null
            queue: root.queue
        }
        ListView {
            id: members

            objectName: "operatorMembersList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            // Two whole members at the least: a row is never cut through its figures.
            Layout.minimumHeight: 2 * 48
            clip: true
            model: root.queue ? root.queue.members : null
            boundsBehavior: Flickable.StopAtBounds
            activeFocusOnTab: count > 0
            keyNavigationEnabled: true
            highlightMoveDuration: 0
            Accessible.role: Accessible.List
            Accessible.name: qsTr("Members")
            QQC.ScrollIndicator.vertical: Components.ScrollIndicator {}
            // While reordering, Ctrl with an arrow moves the current member.
            Keys.onPressed: event => {
                if (!root.reordering || !(event.modifiers & Qt.ControlModifier))
                    return
                const to = event.key === Qt.Key_Up ? currentIndex - 1
                         : event.key === Qt.Key_Down ? currentIndex + 1 : -1
                if (to < 0 || to >= count)
                    return
                root.queue.members.move(currentIndex, to)
                currentIndex = to
                Qt.callLater(root.queue.updateMembersPriority)
                event.accepted = true
            }

            delegate: Queues.MemberDelegate {
                width: members.width
                queue: root.queue
                focused: members.activeFocus && ListView.isCurrentItem
                reordering: root.reordering
                animations: ZOVApplication.settings.selectedUserShared
                            ? ZOVApplication.settings.selectedUserShared.enableAnimations : false
            }
        }
    }
}
