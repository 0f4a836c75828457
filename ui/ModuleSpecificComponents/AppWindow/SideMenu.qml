import QtQuick
import QtQml
import QtQuick.Layouts
import Styles
import zov.enums
import zov.utility
import ui.Components as Components
import ui.ModuleSpecificComponents.Contacts as Contacts
import ui.ModuleSpecificComponents.Profiles as Profiles
import "../../Diagnostics.js" as Diagnostics

// The menu at the left of the window: the own user's avatar and profiles, the items that open
// the modules, the operator mode, help, logout and exit. The dashboards open the screen of the
// item that is selected (itemClicked).
Item {
    id: root

    readonly property int collapsedWidth: 56
    readonly property int expandedWidth: 286
    property string currentButtonId: ""
    property bool expanded: false
    readonly property var models: ZOVApplication.models
    readonly property var permissions: ZOVApplication.permissions
    readonly property var sharedUser: ZOVApplication.settings.selectedUserShared
    readonly property var localUser: ZOVApplication.settings.selectedUserLocal
    readonly property var ownUser: models.ownUser
    readonly property QtObject style: CurrentStyle.object.sideMenu
    property alias ownUserAvatar: avatar
    property alias profilesList: profilePages.list
    property alias helpButton: help

    // The checkable items in their order; "Alt+<position>" selects the item at that position.
    readonly property var items: [
        { "id": "voicemails", "icon": "voicemail.svg", "tip": qsTr("Voicemails and Recordings"),
          "event": "sideMenu_voicemailsrecordings" },
        { "id": "history", "icon": "restore.svg", "tip": qsTr("Calls history"),
          "event": "sideMenu_callHistory" },
        { "id": "scheduler", "icon": "event_available.svg", "tip": qsTr("Scheduler"),
          "event": "sideMenu_scheduler" },
        { "id": "automations", "icon": "flash_on.svg", "tip": qsTr("Integrations / Automations"),
          "event": "sideMenu_automationsintegrations" },
        { "id": "sms", "icon": "sms.svg", "tip": qsTr("SMS"), "event": "sideMenu_sms" },
        { "id": "chats", "icon": "chat.svg", "tip": qsTr("Chats"), "event": "sideMenu_chat" },
        { "id": "preferences", "icon": "settings.svg", "tip": qsTr("Preferences"),
          "event": "sideMenu_preferences" },
        { "id": "company", "icon": "domain.svg", "tip": qsTr("Company"),
          "event": "sideMenu_companyView" },
        { "id": "fullscreenMode", "icon": "support_agent.svg", "tip": qsTr("Fullscreen Mode"),
          "event": "sideMenu_telefonistMode" }
    ]

    signal itemClicked(string buttonId)

    function check(buttonId) {
        currentButtonId = buttonId
        itemClicked(buttonId)
    }

    function uncheck() {
        currentButtonId = ""
    }

    function isShown(buttonId) {
        switch (buttonId) {
        case "sms":
            return permissions.smsEditorPermitted
        case "chats":
            return sharedUser?.fullscreenMode === true
        case "company":
            return models.cfc.count > 0 || models.timeBasedRoutings.count > 0
                   || permissions.canRead(permissions.soundFilesPermission)
        case "fullscreenMode":
            return permissions.desktopOperatorPermitted
        }
        return true
    }

    // What the items and their keys have in common.
    function groupClick(buttonId) {
        expanded = false
        check(buttonId)
        if (localUser?.windowSlim)
            localUser.windowSlim = false
    }

    // A click on an item: its own steps, the common ones and the usage event.
    function itemPressed(item) {
        if (item.id === "fullscreenMode") {
            sharedUser.fullscreenMode = !sharedUser?.fullscreenMode
            applyOperatorMode()
            if (sharedUser?.fullscreenMode)
                Diagnostics.sendDiagnosticsText(item.event)
            return
        }
        if (item.id === "history" && models.unreadMissedCallsCount > 0)
            ZOVApplication.modules.history.qmlResetMissedCallsCounter()
        if (item.id === "scheduler") {
            ZOVApplication.modules.scheduler.tbrSchedules = false
            ZOVApplication.modules.scheduler.selectedContact = models.ownUser
        }
        groupClick(item.id)
        Diagnostics.sendDiagnosticsText(item.event)
    }

    function applyOperatorMode() {
        if (sharedUser?.fullscreenMode)
            window.enableFullscreen()
        else
            window.disableFullscreen()
        models.contactsModel.update()
    }

    Instantiator {
        model: root.items

        Shortcut {
            required property var modelData
            required property int index

            sequence: "Alt+" + (index + 1)
            enabled: root.visible && !window.hotkeyCapturing && root.isShown(modelData.id)
            onActivated: {
                root.groupClick(modelData.id)
                if (modelData.id === "fullscreenMode")
                    root.applyOperatorMode()
            }
        }
    }
    Components.DimRect {
        anchors.fill: parent
        enabled: root.expanded
        onClicked: root.expanded = false
    }
    Keys.onEscapePressed: event => {
        event.accepted = root.expanded
        root.expanded = false
    }
    Rectangle {
        id: bar

        objectName: "sideMenuBar"
        width: root.expanded ? root.expandedWidth : root.collapsedWidth
        height: parent.height
        color: root.style.backgroundColor
        clip: true

        Behavior on width { NumberAnimation { duration: 250; easing.type: Easing.InOutCubic } }

        // The empty part of the bar opens and closes the menu.
        MouseArea {
            anchors.fill: parent
            onClicked: root.expanded = !root.expanded
        }
        Rectangle {
            anchors.right: parent.right
            width: 1
            height: parent.height
            color: CurrentStyle.object.lineStyle.normalColor
        }
        Contacts.Avatar {
            id: avatar

            objectName: "ownUserAvatar"
            x: 10
            y: 10
            width: 36
            height: 36
            initials: root.ownUser ? (root.ownUser.name.charAt(0) + root.ownUser.surname.charAt(0)).toUpperCase()
                                   : ""
            source: root.ownUser && root.ownUser.selectedAvatar ? root.ownUser.selectedAvatar.cacheUrl : ""
            onClicked: root.expanded = !root.expanded
            activeFocusOnTab: true
            Accessible.role: Accessible.Button
            Accessible.name: root.ownUser ? (root.ownUser.name + " " + root.ownUser.surname).trim()
                                          : qsTr("Own user")
            Accessible.description: root.expanded ? qsTr("Closes the menu")
                                                  : qsTr("Opens the menu with your profiles")
            Accessible.focusable: true
            Accessible.onPressAction: clicked()
            Keys.onSpacePressed: clicked()
            Keys.onReturnPressed: clicked()
            Keys.onEnterPressed: clicked()

            Components.FocusFrame {
                controlRadius: width / 2
            }
            Profiles.Icon {
                readonly property var schedule: root.ownUser ? root.ownUser.activeSchedule : null
                readonly property bool fromSchedule: !!schedule
                                                     && root.ownUser.selectedProfileType !== ProfileType.Forced
                readonly property var profile: root.ownUser ? root.ownUser.selectedProfile : null

                x: parent.width - width + 4
                y: parent.height - height + 4
                size: 18
                visible: fromSchedule || !!profile
                color: fromSchedule ? (schedule.color ? schedule.color.hex : "#FF0000")
                                    : (profile && profile.color) || "transparent"
                source: {
                    const icon = fromSchedule ? schedule.icon : profile ? profile.icon : null
                    return icon ? icon.cacheUrl : ""
                }
            }
        }
        Column {
            id: column

            y: 60
            width: root.collapsedWidth

            Repeater {
                model: root.items

                SideMenuButton {
                    required property var modelData

                    buttonId: modelData.id
                    iconName: modelData.icon
                    tip: modelData.tip
                    visible: root.isShown(modelData.id)
                    checked: modelData.id === "fullscreenMode" ? root.sharedUser?.fullscreenMode === true
                                                               : root.currentButtonId === modelData.id
                    onClicked: root.itemPressed(modelData)

                    Components.CounterDot {
                        style: CurrentStyle.object.counter2
                        count: modelData.id === "voicemails" ? root.models.unreadVoicemailsCount
                                                               + root.models.unreadTicketsCommonCount
                                                             : 0
                        animateInterval: 21000
                        visible: count > 0
                    }
                    Components.CounterDot {
                        readonly property int unread: {
                            switch (modelData.id) {
                            case "voicemails":
                                return root.models.unreadRecordingsCount
                            case "history":
                                return root.models.unreadMissedCallsCount
                            case "chats":
                                return root.models.unreadChatMessagesCount
                            }
                            return 0
                        }

                        count: unread
                        animateInterval: modelData.id === "voicemails" ? 19000 : 20000
                        visible: count > 0 && (modelData.id === "voicemails"
                                               || root.currentButtonId !== modelData.id)
                    }
                }
            }
        }
        Components.GlobalListPopupConnector {
            id: help

            objectName: "helpButton"
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 8
            width: root.collapsedWidth
            height: 48
            verticalPopupDirection: Components.GlobalListPopupConnector.Up
            horizontalPopupDirection: Components.GlobalListPopupConnector.Right
            // The tutorial is not offered in the operator mode.
            popupModel: root.sharedUser?.fullscreenMode
                        ? [{ "id": "documentation", "text": qsTr("Documentation"), "icon": "help.svg" }]
                        : [{ "id": "documentation", "text": qsTr("Documentation"), "icon": "help.svg" },
                           { "id": "tutorial", "text": qsTr("Tutorial"), "icon": "school.svg" }]
            onClicked: itemId => {
                if (itemId === "documentation")
                    Qt.openUrlExternally(DOCS_URL)
                // qmllint disable unqualified
                if (itemId === "tutorial") {
                    root.sharedUser.tutorialViewed = false
                    guides.start()
                }
                // qmllint enable unqualified
            }

            Components.ToolButton {
                anchors.fill: parent
                style: root.style.button
                iconSource: ZOVUtility.getImage("help.svg")
                tip: qsTr("Help")
                onPressed: help.setDropArrowPressed()
                onClicked: help.openPopup()
            }
        }
        // The own user and profiles, shown while the menu is open, on a surface of their own
        // above the column of items.
        Rectangle {
            id: expandedPart

            x: root.collapsedWidth
            z: 1
            width: root.expandedWidth - root.collapsedWidth - 1
            height: parent.height
            color: root.style.backgroundColor
            opacity: root.expanded ? 1 : 0
            visible: opacity > 0

            Behavior on opacity { NumberAnimation { duration: 400 } }

            RowLayout {
                id: nameRow

                x: 8
                y: 10
                width: parent.width - 16
                height: 36
                spacing: 6

                Text {
                    objectName: "ownUserName"
                    Layout.maximumWidth: 130
                    elide: Text.ElideRight
                    textFormat: Text.PlainText
                    text: root.ownUser ? root.ownUser.name + " " + root.ownUser.surname : ""
                    color: root.style.textColor
                    font.family: fontMedium.name
                    font.weight: Font.Medium
                    font.pixelSize: 14
                }
                Rectangle {
                    visible: root.ownUser ? root.ownUser.transcriptionEnabled === true : false
                    width: 24
                    height: 16
                    radius: 4
                    color: CurrentStyle.object.branding.mainColor

                    Text {
                        anchors.centerIn: parent
                        text: "AI"
                        color: "#FFFFFF"
                        font.family: fontBold.name
                        font.bold: true
                        font.pixelSize: 10
                    }
                    MouseArea {
                        id: aiMouse

                        anchors.fill: parent
                        hoverEnabled: true
                    }
                    Components.ToolTip {
                        visible: aiMouse.containsMouse
                        text: qsTr("Transcription active")
                    }
                }
                Item { Layout.fillWidth: true }
                Components.ToolButton {
                    objectName: "editOwnUserButton"
                    Layout.preferredWidth: 32
                    Layout.preferredHeight: 32
                    style: root.style.button
                    iconSize: 18
                    iconSource: ZOVUtility.getImage("edit.svg")
                    Accessible.name: qsTr("Edit own user details")
                    onClicked: {
                        root.expanded = false
                        root.uncheck()
                        root.models.selectedContact = root.models.ownUser
                        globalSignals.requestUserDetails()
                    }
                }
            }
            Profiles.Picker {
                id: profilePages

                anchors.top: nameRow.bottom
                anchors.topMargin: 12
                anchors.bottom: bottomButtons.top
                x: 8
                width: parent.width - 16
                contact: root.expanded ? root.ownUser : null
                model: root.expanded ? root.models.ownProfiles : null
                onDone: root.expanded = false

                Connections {
                    target: root

                    function onExpandedChanged() {
                        if (!root.expanded)
                            profilePages.back()
                    }
                }
            }
            Row {
                id: bottomButtons

                anchors.right: parent.right
                anchors.bottom: parent.bottom
                anchors.margins: 8
                height: 48

                Components.ToolButton {
                    objectName: "logoutButton"
                    width: 48
                    height: 48
                    style: root.style.button
                    iconSource: ZOVUtility.getImage("exit_to_app.svg")
                    Accessible.name: qsTr("Log out")
                    onClicked: {
                        logoutConfirmationWindow.show()
                        root.expanded = false
                    }
                }
                Components.ToolButton {
                    objectName: "exitButton"
                    width: 48
                    height: 48
                    style: root.style.button
                    iconSource: ZOVUtility.getImage("power.svg")
                    Accessible.name: qsTr("Exit")
                    onClicked: {
                        exitConfirmationWindow.show()
                        root.expanded = false
                    }
                }
            }
        }
    }
}
