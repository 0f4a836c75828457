// The window's shared objects (ids of the main window) and the application's context
// properties exist at run time only, out of qmllint's sight.
// qmllint disable unqualified
import QtQuick
import QtQuick.Layouts
import QtQuick.Controls as QQC
import Styles
import ui
import ui.Components as Components

// The queue preferences: every queue with an eye that hides or shows it and a handle that drags
// it to its place (Ctrl with an arrow moves the current one), an eye for all queues, Reset to the
// default order and Back.
Item {
    id: root

    readonly property var registry: ZOVApplication.models
    readonly property var manager: ZOVApplication.modules.queues
    property bool allShown: true
    function theme() { return CurrentStyle.object }

    signal back

    // The all-queues eye follows the last queue shown or hidden.
    function toggle(queue) {
        queue.isHidden = !queue.isHidden
        allShown = !queue.isHidden
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.preferredHeight: 40
            Layout.leftMargin: 12
            Layout.rightMargin: 8

            Text {
                Layout.fillWidth: true
                text: qsTr("All queues")
                color: root.theme().module.defaultTextColor
                font.family: fontMedium.name
                font.pixelSize: 14
            }
            Components.ToolButton {
                objectName: "allQueuesEyeButton"
                Layout.preferredWidth: 30
                Layout.preferredHeight: 30
                iconSource: Format.image(root.allShown ? "visibility.svg" : "visibility_off.svg")
                iconSize: 20
                tip: root.allShown ? qsTr("Hide all queues") : qsTr("Show all queues")
                Accessible.name: tip
                onClicked: {
                    root.allShown = !root.allShown
                    root.manager.setAllQueuesIsHidden(!root.allShown)
                }
            }
        }
        ListView {
            id: list

            objectName: "queuesOrderList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            model: root.registry.queues
            boundsBehavior: Flickable.StopAtBounds
            activeFocusOnTab: true
            keyNavigationEnabled: true
            highlightMoveDuration: 0
            Accessible.role: Accessible.List
            Accessible.name: qsTr("Hide/Show/Sort Queues")
            QQC.ScrollIndicator.vertical: Components.ScrollIndicator {}
            Keys.onSpacePressed: if (currentIndex >= 0) root.toggle(root.registry.queues.qmlGetByIndex(currentIndex))
            Keys.onPressed: event => {
                if (!(event.modifiers & Qt.ControlModifier))
                    return
                const to = event.key === Qt.Key_Up ? currentIndex - 1
                         : event.key === Qt.Key_Down ? currentIndex + 1 : -1
                if (currentIndex < 0 || to < 0 || to >= count)
                    return
                root.registry.queues.move(currentIndex, to)
                currentIndex = to
                event.accepted = true
            }

            delegate: Rectangle {
                id: row

                required property var listItem
                required property int index

                objectName: "queueOrder_" + index
                width: list.width
                height: 40
                color: list.activeFocus && ListView.isCurrentItem ? root.theme().module.backgroundColor3
                                                                  : "transparent"
                Accessible.role: Accessible.ListItem
                Accessible.name: (listItem ? listItem.name : "")
                                 + (listItem && listItem.isHidden ? ", " + qsTr("hidden") : "")

                RowMover {
                    objectName: "movableQueueDelegate"
                    anchors.fill: parent
                    hoverEnabled: true
                    cursorShape: pressed ? Qt.ClosedHandCursor : Qt.OpenHandCursor
                    view: list
                    index: row.index
                    onMoveRequested: (from, to) => {
                        root.registry.queues.move(from, to)
                        list.currentIndex = to
                    }
                }
                RowLayout {
                    anchors.fill: parent
                    anchors.leftMargin: 12
                    anchors.rightMargin: 8

                    Components.SvgIcon {
                        objectName: "dragHandle"
                        iconSize: 18
                        source: Format.image("drag_indicator.svg")
                        color: root.theme().module.defaultIconColor

                        HoverHandler {
                            id: handleHover
                        }
                        Components.ToolTip {
                            visible: handleHover.hovered
                            text: qsTr("Drag to reorder, or Ctrl+Up / Ctrl+Down")
                        }
                    }
                    Text {
                        Layout.fillWidth: true
                        elide: Text.ElideRight
                        textFormat: Text.PlainText
                        text: row.listItem ? row.listItem.name : ""
                        color: root.theme().module.defaultTextColor
                        font.family: fontRegular.name
                        font.pixelSize: 13
                    }
                    Components.ToolButton {
                        objectName: "queueEyeButton"
                        Layout.preferredWidth: 28
                        Layout.preferredHeight: 28
                        iconSource: Format.image(row.listItem && row.listItem.isHidden
                                                        ? "visibility_off.svg" : "visibility.svg")
                        iconSize: 18
                        tip: row.listItem && row.listItem.isHidden ? qsTr("Show") : qsTr("Hide")
                        focusPolicy: Qt.NoFocus
                        onClicked: root.toggle(row.listItem)
                    }
                }
            }
        }
        RowLayout {
            Layout.fillWidth: true
            Layout.preferredHeight: 44
            Layout.leftMargin: 8
            Layout.rightMargin: 8

            Components.RectButton {
                objectName: "resetQueuesOrderButton"
                Layout.preferredHeight: 30
                text: qsTr("Reset")
                Accessible.name: text
                onClicked: root.manager.resetQueuesOrdering()
            }
            Item { Layout.fillWidth: true }
            Components.RectButton {
                objectName: "queuesPreferencesBackButton"
                Layout.preferredHeight: 30
                style: root.theme().secondaryButton
                iconSource: Assets.icon("arrow_back.svg")
                text: qsTr("Back")
                Accessible.name: text
                onClicked: root.back()
            }
        }
    }
}
