// The window's shared objects (ids of the main window) and the application's context
// properties exist at run time only, out of qmllint's sight.
// qmllint disable unqualified
import QtQuick
import QtQuick.Layouts
import Styles
import ui.Components as Components
import ui.ModuleSpecificComponents.Contacts as Contacts
import ui.ModuleSpecificComponents.Integrations as Integrations

// One live call of the calls strip: the drag handle or the answer button, the party, the CRM
// records found for it, hold and hang-up, and the call's buttons, on the same line or on a line
// of their own under it (the slim window, and the operator's selected call, where the party's name
// would otherwise lose its room to them); the selected call shows its path below. While the call has no pending
// transfer the row can be dragged onto a contact or a queue; it floats above the window and goes
// back to its place when let go.
Item {
    id: root

    required property var listItem
    required property int index
    // The item above the window in which a dragged row floats.
    property Item globalRoot: null
    // Whether the buttons take a second line, sharing its width.
    property bool slim: false
    // Whether the buttons take a line of their own under the party (always in the slim window).
    property bool barBelow: slim
    // The height of the call's line, of the buttons' own line and of the path below them when
    // it shows.
    property int lineHeight: 44
    property int barHeight: lineHeight
    property int travelHeight: 110
    property bool travelAllowed: !slim
    readonly property var call: listItem
    readonly property var models: ZOVApplication.models
    readonly property bool selected: call !== null && models.selectedCall === call
    readonly property bool ringing: call !== null && call.ringChannels !== null
                                    && call.ringChannels.count > 0
    readonly property bool transferPending: call !== null && call.atxferId !== ""
    readonly property bool draggable: call !== null && !transferPending
    readonly property int partyCount: call ? call.callContacts.count : 0
    readonly property bool travelShown: travelAllowed && selected && call.callTravel.count > 0
    readonly property alias dragging: dragArea.drag.active

    signal avatarClicked(var call)
    signal mergeRequested(var call)
    signal conferenceRequested(var call)
    function theme() { return CurrentStyle.object }

    function answer() {
        models.selectedCall = call
        call.answer()
        globalSignals.activateSearchBar()
        if (call.showUserDetails) {
            models.selectedContact = call.userToShow
            globalSignals.requestUserDetails()
            ZOVApplication.settings.selectedUserLocal.windowSlim = false
        }
    }

    objectName: "movableCall_" + index
    implicitHeight: lineHeight + (barBelow ? barHeight : 0) + (travelShown ? travelHeight : 0)

    Rectangle {
        id: body

        objectName: "callRowBody"
        width: root.width
        height: root.height
        radius: 5
        color: root.dragging || root.selected ? root.theme().movableCallDelegate.backgroundPressedColor
                                              : root.theme().movableCallDelegate.backgroundNormalColor
        border.width: root.selected ? 1 : 0
        border.color: root.theme().movableCallDelegate.borderColor
        Accessible.role: Accessible.ListItem
        Accessible.name: firstLine.text + (secondLine.text !== "" ? ", " + secondLine.text : "")
        Drag.active: root.dragging
        Drag.keys: ["movableCallDelegate"]
        Drag.hotSpot.x: 20
        Drag.hotSpot.y: root.lineHeight / 2

        states: State {
            when: root.dragging && root.globalRoot !== null

            ParentChange {
                target: body
                parent: root.globalRoot
            }
        }
        // Back to its place once let go.
        transitions: Transition {
            from: "*"
            to: ""

            ParentAnimation {
                NumberAnimation { properties: "x,y"; duration: 100 }
            }
        }

        RowLayout {
            id: line

            width: parent.width
            height: root.lineHeight
            spacing: 6

            Components.SvgIcon {
                id: dragHandle

                objectName: "dragHandle"
                Layout.leftMargin: 4
                visible: !root.ringing && root.draggable
                iconSize: 20
                source: Format.image("drag_indicator.svg")
                color: root.theme().module.defaultIconColor

                MouseArea {
                    id: dragArea

                    anchors.fill: parent
                    enabled: root.draggable
                    cursorShape: Qt.OpenHandCursor
                    drag.target: body
                    drag.threshold: 4
                    onPressed: root.models.draggingCall = root.call
                    onReleased: {
                        body.Drag.drop()
                        body.x = 0
                        body.y = 0
                    }
                }
            }
            Components.RoundButton {
                objectName: "answerButton"
                Layout.leftMargin: 4
                visible: root.ringing
                size: 30
                iconSize: 18
                iconSource: Format.image("call.svg")
                iconNormalColor: "white"
                backgroundNormalColor: root.theme().basics.answerColor
                tip: qsTr("Answer %1").arg(firstLine.text)
                onClicked: root.answer()
            }
            Contacts.Avatar {
                objectName: "callAvatar"
                Layout.preferredWidth: 30
                Layout.preferredHeight: 30
                initials: root.partyCount > 1 ? "" : Format.initials(root.call)
                iconSource: root.partyCount > 1 ? Format.image("group.svg") : ""
                source: root.partyCount > 1 ? "" : Format.picture(root.call)
                onClicked: root.avatarClicked(root.call)
            }
            // The party's lines take what the buttons leave and elide there: their own text
            // widths ask for nothing, so a long name can neither push the buttons aside nor
            // lose its room to them.
            ColumnLayout {
                id: partyColumn

                Layout.fillWidth: true
                Layout.minimumWidth: 40
                Layout.preferredWidth: 40
                spacing: 0

                // The name takes its own width while it fits beside the counter, and elides
                // when it does not.
                Item {
                    Layout.fillWidth: true
                    implicitHeight: firstLine.implicitHeight

                    Text {
                        id: firstLine

                        objectName: "callFirstLine"
                        width: Math.min(implicitWidth, parent.width
                                        - (counter.visible ? counter.implicitWidth + 4 : 0))
                        elide: Text.ElideRight
                        textFormat: Text.PlainText
                        text: Format.firstLine(root.call, crm.shown)
                        color: root.theme().module.defaultTextColor
                        font.family: fontMedium.name
                        font.pixelSize: 13
                    }
                    Text {
                        id: counter

                        objectName: "partiesCounter"
                        x: firstLine.width + 4
                        visible: root.partyCount > 1
                        text: "+" + (root.partyCount - 1)
                        color: root.theme().module.defaultTextColor
                        font.family: fontBold.name
                        font.bold: true
                        font.pixelSize: 13

                        HoverHandler {
                            id: counterHover
                        }
                        Components.ToolTip {
                            visible: counterHover.hovered
                            text: root.call ? root.call.conferenceExtraName() : ""
                        }
                    }
                }
                Text {
                    id: secondLine

                    objectName: "callSecondLine"
                    Layout.fillWidth: true
                    visible: text !== ""
                    elide: Text.ElideRight
                    textFormat: Text.PlainText
                    text: Format.secondLine(root.call, crm.shown, firstLine.text)
                    color: root.theme().module.headerTextColor
                    font.family: fontRegular.name
                    font.pixelSize: 11
                }
            }
            Integrations.CallRecordButtons {
                id: crm

                call: root.call
            }
            CompactButtonsBar {
                objectName: "callButtonsBar"
                visible: !root.barBelow
                call: root.call
                onMergeRequested: root.mergeRequested(root.call)
                onConferenceRequested: root.conferenceRequested(root.call)
            }
            Components.ToolButton {
                style: root.theme().toolButton5
                objectName: "holdButton"
                visible: root.call !== null && root.call.activeChannel !== null
                enabled: root.call !== null && !root.call.holdBlocked && !root.call.unholdBlocked
                Layout.preferredWidth: 30
                Layout.preferredHeight: 30
                iconSource: Format.image(root.call && root.call.hold ? "play.svg" : "pause.svg")
                iconSize: 20
                tip: root.call && root.call.hold ? qsTr("Resume") : qsTr("Hold")
                onClicked: {
                    root.models.selectedCall = root.call
                    root.call.toggleHold()
                    Format.report("movableCall_holdUnhold")
                }
            }
            Components.RoundButton {
                objectName: "hangupButton"
                Layout.rightMargin: 6
                size: 30
                iconSize: 18
                iconSource: Format.image("call_end.svg")
                iconNormalColor: "white"
                backgroundNormalColor: root.theme().basics.hangupColor
                tip: qsTr("Hang up %1").arg(firstLine.text)
                onClicked: root.call.hangup()
            }
        }
        Loader {
            id: barLine

            anchors.top: line.bottom
            // Under the party's name, or across the row in the slim window.
            x: root.slim ? 4 : Math.max(partyColumn.x, 4)
            width: root.slim ? parent.width - 8 : Math.min(implicitWidth, parent.width - x - 4)
            height: root.barHeight - 4
            active: root.barBelow
            sourceComponent: CompactButtonsBar {
                objectName: "callButtonsLine"
                fillWidth: root.slim
                call: root.call
                onMergeRequested: root.mergeRequested(root.call)
                onConferenceRequested: root.conferenceRequested(root.call)
            }
        }
        Loader {
            objectName: "callTravelLoader"
            anchors.top: root.barBelow ? barLine.bottom : line.bottom
            anchors.topMargin: root.barBelow ? 4 : 0
            x: 8
            width: parent.width - 16
            height: root.travelHeight - 6
            active: root.travelShown
            sourceComponent: CallTravel {
                travel: root.call.callTravel
                // In the colour of the row's frame, which stands out from the row in either
                // style.
                lineColor: root.theme().movableCallDelegate.borderColor
            }
        }
    }
}
