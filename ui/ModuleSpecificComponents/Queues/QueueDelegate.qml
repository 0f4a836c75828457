// The window's shared objects (ids of the main window) and the application's context
// properties exist at run time only, out of qmllint's sight.
// qmllint disable unqualified
import QtQuick
import QtQuick.Layouts
import Styles
import ui
import ui.Components as Components

// One queue of the queues list: its name, the waiting callers, the available agents, the average
// wait and the service level; the own member's pause switch and a button that calls the queue,
// or, while a call is selected, hands the call over to the queue; a call dropped on the row is
// handed over too.
Rectangle {
    id: root

    required property var listItem
    required property int index
    property bool expanded: false
    property bool focused: false
    // Every other 8 s a queue with a web chat shows its waiting chats in place of its callers.
    property bool showChats: false
    function theme() { return CurrentStyle.object }

    signal selected

    readonly property var ownMember: listItem ? listItem.ownMember : null
    // A call is selected that can be handed over: the queue offers a blind transfer to itself.
    readonly property var call: ZOVApplication.models.selectedCall
    readonly property bool transferShown: call !== null && call.ringChannels.count === 0
                                          && call.atxferId === ""
    readonly property string serviceLevelText: !listItem ? ""
        : listItem.serviceLevel === 0 && listItem.total === 0 ? "-%"
        : Math.floor(listItem.serviceLevel * 100) + "%"

    objectName: "queue_" + (listItem ? listItem.id : index)
    height: 64
    color: expanded ? root.theme().module.backgroundColor3
         : hover.containsMouse ? root.theme().module.backgroundColor2 : "transparent"
    border.width: focused ? 1 : 0
    border.color: root.theme().module.defaultIconColor
    Accessible.role: Accessible.ListItem
    Accessible.name: (listItem ? listItem.name : "") + ", " + qsTr("Waiting") + " "
                     + waitingText.text + ", " + qsTr("Agents") + " " + agentsText.text

    // A click expands the queue; dragged and let go over another row, it takes that row's place
    // in the queues' order (the shown list leaves hidden queues out, so the places are found by
    // id).
    RowMover {
        id: hover

        objectName: "movableQueueDelegate"
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: pressed && moved ? Qt.ClosedHandCursor : Qt.PointingHandCursor
        view: root.ListView.view
        index: root.index
        onClicked: if (!moved) root.selected()
        onMoveRequested: (from, to) => {
            const queues = ZOVApplication.models.queues
            queues.move(queues.findIndex(root.listItem.id),
                        queues.findIndex(view.model.qmlGetIdByIndex(to)))
        }
    }
    // A call dragged from the calls strip is handed to the queue.
    DropArea {
        objectName: "queueDropArea"
        anchors.fill: parent
        keys: ["movableCallDelegate"]
        onDropped: {
            const dragged = ZOVApplication.models.draggingCall
            if (!dragged || !root.listItem)
                return
            Assets.usage("dragAndDrop_transferToQueue")
            dragged.startBlindTransfer(root.listItem.number)
        }
    }
    ColumnLayout {
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 8
        anchors.topMargin: 6
        anchors.bottomMargin: 6
        spacing: 2

        RowLayout {
            Layout.fillWidth: true
            spacing: 8

            Text {
                objectName: "queueName"
                Layout.fillWidth: true
                elide: Text.ElideRight
                textFormat: Text.PlainText
                text: root.listItem ? root.listItem.name : ""
                color: root.theme().module.defaultTextColor
                font.family: fontMedium.name
                font.weight: Font.Medium
                font.pixelSize: 14
            }
            Text {
                visible: root.ownMember !== null && root.ownMember.pausedReason !== ""
                text: qsTr("Autopaused")
                color: root.theme().basics.warningColor
                font.family: fontRegular.name
                font.pixelSize: 11
            }
            PauseSwitch {
                objectName: "ownPauseSwitch"
                visible: root.ownMember !== null
                member: root.ownMember
                queue: root.listItem
            }
            Components.ToolButton {
                objectName: "transferToQueueButton"
                visible: root.transferShown
                Layout.preferredWidth: 28
                Layout.preferredHeight: 28
                iconSource: Format.image("call_forwarded.svg")
                iconSize: 18
                iconNormalColor: root.theme().module.defaultIconColor
                tip: qsTr("Transfer to queue")
                Accessible.name: tip + " " + (root.listItem ? root.listItem.name : "")
                onClicked: root.call.startBlindTransfer(root.listItem.number)
            }
            Components.ToolButton {
                objectName: "callQueueButton"
                visible: !root.transferShown
                Layout.preferredWidth: 28
                Layout.preferredHeight: 28
                iconSource: Format.image("call.svg")
                iconSize: 18
                iconNormalColor: root.theme().module.defaultIconColor
                tip: qsTr("Call Queue")
                Accessible.name: tip + " " + (root.listItem ? root.listItem.name : "")
                onClicked: ZOVApplication.modules.calls.call(root.listItem.number, null)
            }
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 14

            Components.SvgIcon {
                iconSize: 16
                source: Format.image(root.showChats ? "chat.svg" : "call_received.svg")
                color: root.theme().module.defaultIconColor
            }
            Text {
                id: waitingText

                objectName: "waitingText"
                textFormat: Text.PlainText
                text: !root.listItem ? ""
                      : root.showChats ? root.listItem.webchatSessions.count
                      : root.listItem.waiting
                color: root.theme().module.defaultTextColor
                font.family: fontRegular.name
                font.pixelSize: 12
            }
            Components.SvgIcon {
                iconSize: 16
                source: Format.image("group.svg")
                color: root.theme().module.defaultIconColor
            }
            Text {
                id: agentsText

                objectName: "agentsText"
                text: root.listItem ? root.listItem.memberAvailable + " / " + root.listItem.memberTotal : ""
                color: root.theme().module.defaultTextColor
                font.family: fontRegular.name
                font.pixelSize: 12
            }
            Text {
                objectName: "waitAvgText"
                text: root.listItem ? Format.secs(root.listItem.waitAvg) : ""
                color: root.theme().module.defaultTextColor
                font.family: fontRegular.name
                font.pixelSize: 12
            }
            Text {
                objectName: "serviceLevelText"
                textFormat: Text.PlainText
                text: root.serviceLevelText
                color: root.theme().module.defaultTextColor
                font.family: fontRegular.name
                font.pixelSize: 12
            }
            Item { Layout.fillWidth: true }
        }
    }
}
