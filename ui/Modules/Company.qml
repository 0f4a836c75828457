// The window's shared objects (ids of the main window) and the application's context
// properties exist at run time only, out of qmllint's sight.
// qmllint disable unqualified
import QtQuick
import Styles
import ui
import ui.Components as Components

// The company's call routing: one card per area. A card is offered when there is something to
// show (call flow controls, opening hours) or the user may read it (sound files); the states
// are taken when the screen is built.
Components.ModuleBackground {
    id: root

    property string title: qsTr("Company")

    signal close(string previousModuleName, var initData)

    objectName: "company"

    // The theme in force, read without qmllint knowing its members.
    function theme() { return CurrentStyle.object }

    content: Component {
        Flickable {
            id: page

            readonly property var models: ZOVApplication.models
            readonly property var rights: ZOVApplication.permissions
            readonly property var cards: [
                { "name": "cfcCard", "header": qsTr("Call flow control"),
                  "text": qsTr("Change call flow in the PBX"), "icon": "account_tree.svg",
                  "enabled": page.models.cfc.count > 0, "event": "companyView_callFlowControl" },
                { "name": "soundFilesCard", "header": qsTr("Sound files"),
                  "text": qsTr("Play soundfiles or create new ones using recording or text to speech"),
                  "icon": "music_note.svg",
                  "enabled": page.rights.canRead(page.rights.soundFilesPermission),
                  "event": "companyView_soundFiles" },
                { "name": "openingHoursCard", "header": qsTr("Opening hours"),
                  "text": qsTr("View and administrate the company's opening hours"),
                  "icon": "nest_clock_farsight_analog.svg",
                  "enabled": page.models.timeBasedRoutings.count > 0,
                  "event": "companyView_openingHours" }
            ]

            function open(index) {
                Assets.usage(cards[index].event)
                if (index === 0)
                    globalSignals.requestCallFlowControl()
                else if (index === 1)
                    globalSignals.requestSoundFiles()
                else
                    globalSignals.requestOpeningHours()
            }

            anchors.fill: parent
            contentHeight: grid.height + 32
            clip: true
            boundsBehavior: Flickable.StopAtBounds

            Grid {
                id: grid

                x: 16
                y: 16
                width: page.width - 32
                columns: 3
                spacing: 12

                Repeater {
                    // Built once: the cards keep the states they had when the screen opened.
                    model: page.cards.length

                    delegate: Rectangle {
                        id: card

                        required property int index
                        readonly property var entry: page.cards[index]
                        readonly property bool offered: entry.enabled

                        objectName: entry.name
                        width: (grid.width - 2 * grid.spacing) / 3
                        height: 240
                        radius: 8
                        scale: offered && (hover.containsMouse || activeFocus) ? 1.05 : 1
                        color: offered ? root.theme().module.backgroundColor2
                                       : root.theme().module.backgroundDisabledColor
                        border.width: activeFocus ? 2 : 1
                        border.color: activeFocus ? root.theme().module.defaultIconColor
                                                  : root.theme().module.backgroundColor3
                        activeFocusOnTab: true
                        Accessible.role: Accessible.Button
                        Accessible.name: entry.header
                        Accessible.description: offered ? entry.text : qsTr("Missing access")
                        Accessible.onPressAction: if (offered) page.open(index)
                        Keys.onSpacePressed: if (offered) page.open(index)
                        Keys.onReturnPressed: if (offered) page.open(index)
                        Keys.onEnterPressed: if (offered) page.open(index)

                        Behavior on scale {
                            enabled: ZOVApplication.settings.selectedUserShared.enableAnimations === true
                            NumberAnimation { duration: 100; easing.type: Easing.InOutQuad }
                        }

                        MouseArea {
                            id: hover

                            anchors.fill: parent
                            hoverEnabled: true
                            cursorShape: card.offered ? Qt.PointingHandCursor : Qt.ArrowCursor
                            onClicked: if (card.offered) page.open(card.index)
                        }
                        Item {
                            width: parent.width
                            height: parent.height * 0.45

                            Components.SvgIcon {
                                anchors.centerIn: parent
                                iconSize: 48
                                source: Assets.icon(card.entry.icon)
                                color: card.offered ? root.theme().module.defaultIconColor
                                                    : root.theme().module.headerTextColor
                            }
                        }
                        Column {
                            y: parent.height * 0.45
                            x: 16
                            width: parent.width - 32
                            spacing: 8

                            Text {
                                width: parent.width
                                horizontalAlignment: Text.AlignHCenter
                                wrapMode: Text.Wrap
                                textFormat: Text.PlainText
                                text: card.entry.header
                                color: card.offered ? root.theme().module.defaultTextColor
                                                    : root.theme().module.headerTextColor
                                font.family: fontBold.name
                                font.bold: true
                                font.pixelSize: 16
                            }
                            Text {
                                width: parent.width
                                horizontalAlignment: Text.AlignHCenter
                                wrapMode: Text.Wrap
                                textFormat: Text.PlainText
                                text: card.entry.text
                                color: root.theme().module.headerTextColor
                                font.family: fontRegular.name
                                font.pixelSize: 13
                            }
                        }
                        Components.ToolTip {
                            visible: !card.offered && hover.containsMouse
                            text: qsTr("Missing access")
                        }
                    }
                }
            }
        }
    }
}
