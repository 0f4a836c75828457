// The window's shared objects (ids of the main window) and the application's context
// properties exist at run time only, out of qmllint's sight.
// qmllint disable unqualified
import QtQuick
import QtQuick.Layouts
import Styles
import ui
import ui.Components as Components
import ui.ModuleSpecificComponents.Profiles as Profiles
import "Utility.js" as Utility

// One contact of the contacts list: the picture framed by the line status, the name, for users
// the current and the next profile, and the transfer or call button. The expanded row adds the
// options bar.
Rectangle {
    id: root

    // The theme in force, read without qmllint knowing its members.
    function theme() { return CurrentStyle.object }
    property var contact: null
    property bool expanded: false
    property bool focused: false
    readonly property var models: ZOVApplication.models
    readonly property var ownUser: models.ownUser
    readonly property bool isOwn: contact !== null && ownUser !== null && contact.id === ownUser.id
    readonly property var call: models.selectedCall
    readonly property bool transferShown: call !== null && call.ringChannels.count === 0
                                          && call.atxferId === ""
    readonly property var schedule: contact ? contact.activeSchedule : null
    readonly property bool forced: contact !== null
                                   && contact.selectedProfileType === Utility.profileType.Forced
    readonly property bool scheduleShown: contact !== null && contact.isUser && schedule !== null
                                          && !forced
    readonly property var nextEvent: contact ? contact.nextEvent : null
    // The tutorial points at it.
    readonly property alias transferButton: transferButton
    readonly property bool nextShown: contact !== null && contact.isUser && nextEvent !== null
                                      && nextEvent !== schedule && !forced
    readonly property var sharedUser: ZOVApplication.settings.selectedUserShared

    signal clicked

    function usage(text) { Assets.usage(text) }

    // The default number: a user's extension, else the first number.
    function defaultNumber() {
        if (!contact)
            return ""
        return contact.isUser ? contact.extension : contact.firstNumber()
    }

    function callDefault() {
        const number = defaultNumber()
        if (number === "")
            return
        usage("contactList_callDefaultNumber")
        ZOVApplication.modules.calls.call(number, null)
        globalSignals.requestSearchBarClear()
    }

    function transfer() {
        usage("contactList_transferButton")
        models.contactDragTarget = contact
        globalSignals.transferRequest("", false)
    }

    function showDetails() {
        models.selectedContact = contact
        globalSignals.requestUserDetails()
        const local = ZOVApplication.settings.selectedUserLocal
        if (local)
            local.windowSlim = false
    }

    objectName: "contactDelegate"
    implicitHeight: row.height + (options.visible ? options.height : 0)
    color: mouse.containsMouse || root.expanded ? root.theme().listDelegate.backgroundHoveredColor
                                                : root.theme().listDelegate.backgroundNormalColor
    Accessible.role: Accessible.ListItem
    Accessible.name: contact ? (contact.name + " " + contact.surname).trim() : ""
    Accessible.description: avatar.statusTip

    Component.onCompleted: if (contact) contact.isLoaded = true

    Components.FocusFrame {
        shown: root.focused
    }
    MouseArea {
        id: mouse

        anchors.fill: parent
        hoverEnabled: true
        onClicked: root.clicked()
    }
    DropArea {
        anchors.fill: parent
        keys: ["movableCallDelegate"]
        onDropped: {
            root.usage("DragAndDrop_transferToContact")
            root.models.contactDragTarget = root.contact
            globalSignals.transferRequest("", false)
        }
    }
    RowLayout {
        id: row

        width: parent.width
        height: 60
        spacing: 10

        StatusAvatar {
            id: avatar

            objectName: "contactAvatar"
            Layout.leftMargin: 12
            Layout.preferredWidth: 40
            Layout.preferredHeight: 40
            contact: root.contact
            animations: root.sharedUser ? root.sharedUser.enableAnimations : false
            onClicked: {
                root.usage("contactList_showUserDetails")
                root.showDetails()
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2

            Text {
                objectName: "contactName"
                Layout.fillWidth: true
                elide: Text.ElideRight
                textFormat: Text.PlainText
                text: root.contact ? (root.contact.name + " " + root.contact.surname).trim() : ""
                color: root.theme().module.defaultTextColor
                font.family: fontMedium.name
                font.pixelSize: 14
            }
            // The current profile: the active schedule's unless the profile is forced.
            RowLayout {
                readonly property var profile: root.contact ? root.contact.selectedProfile : null
                readonly property string name: root.scheduleShown ? root.schedule.displayName
                                               : profile ? profile.name : ""

                Layout.fillWidth: true
                visible: root.contact !== null && root.contact.isUser && name !== ""
                spacing: 4

                Profiles.Icon {
                    size: 14
                    margin: 0
                    color: root.scheduleShown ? (root.schedule.color ? root.schedule.color.hex : "#FF0000")
                                              : (parent.profile && parent.profile.color) || "transparent"
                    source: {
                        const icon = root.scheduleShown ? root.schedule.icon
                                                        : parent.profile ? parent.profile.icon : null
                        return icon ? icon.cacheUrl : ""
                    }
                }
                Text {
                    objectName: "currentProfile"
                    Layout.fillWidth: true
                    elide: Text.ElideRight
                    textFormat: Text.PlainText
                    text: parent.name + (root.scheduleShown
                                         ? qsTr(" ends ") + Utility.profileTime(root.schedule.end)
                                         : "")
                    color: root.theme().module.headerTextColor
                    font.family: fontRegular.name
                    font.pixelSize: 12
                    Accessible.name: qsTr("Current profile: ") + parent.name
                }
            }
            RowLayout {
                Layout.fillWidth: true
                visible: root.nextShown
                spacing: 4

                Profiles.Icon {
                    size: 14
                    margin: 0
                    color: root.nextEvent && root.nextEvent.color ? root.nextEvent.color.hex : "#FF0000"
                    source: root.nextEvent && root.nextEvent.icon ? root.nextEvent.icon.cacheUrl : ""
                }
                Text {
                    id: nextText

                    readonly property string name: !root.nextEvent ? ""
                        : root.nextEvent.name !== "" ? root.nextEvent.name
                        : root.nextEvent.profile ? root.nextEvent.profile.name : ""

                    function refresh() {
                        text = name + " " + (root.nextEvent ? Utility.profileTime(root.nextEvent.start) : "")
                    }

                    objectName: "nextProfile"
                    Layout.fillWidth: true
                    elide: Text.ElideRight
                    color: root.theme().module.headerTextColor
                    font.family: fontRegular.name
                    font.pixelSize: 12
                    Accessible.name: qsTr("Next profile: ") + name
                    Component.onCompleted: refresh()
                    onNameChanged: refresh()

                    Connections {
                        target: root.nextEvent

                        function onSecondsToStartChanged() { nextText.refresh() }
                    }
                }
            }
        }
        Components.RoundButton {
            id: transferButton

            objectName: "transferButton"
            Layout.rightMargin: 12
            size: 32
            iconSize: 20
            visible: root.transferShown
            iconSource: Assets.icon("call_forwarded.svg")
            tip: qsTr("Transfer")
            onClicked: root.transfer()
        }
        Components.ToolDropdown {
            objectName: "callButton"
            Layout.rightMargin: 12
            visible: !root.isOwn && !root.transferShown && root.contact !== null
            iconSource: Assets.icon("call.svg")
            iconSize: 20
            tip: qsTr("Call")
            dropButtonVisible: root.contact !== null && root.contact.allNumbers.count > 0
            popupModel: root.contact ? root.contact.allNumbers : []
            Accessible.name: qsTr("Call")
            onDefaultClicked: root.callDefault()
            onClicked: (itemId, index, text) => {
                root.usage("contactList_callSpecificNumber")
                ZOVApplication.modules.calls.call(text, null)
                globalSignals.requestSearchBarClear()
            }
        }
    }
    OptionsBar {
        id: options

        anchors.top: row.bottom
        width: parent.width
        visible: root.expanded
        contact: root.contact
        isOwn: root.isOwn
        callVisible: root.call !== null && !root.isOwn
        onShowDetails: root.showDetails()
        onCallClicked: {
            root.usage("contactList_callButtonOptionsBar")
            root.callDefault()
        }
    }
}
