// The window's shared objects (ids of the main window) and the application's context
// properties exist at run time only, out of qmllint's sight.
// qmllint disable unqualified
import QtQuick
import QtQuick.Controls as QQC
import QtQuick.Layouts
import ui.Components as Components

// General preferences: window behaviour, contact list options, interactions, language and theme.
Flickable {
    id: root

    readonly property var sharedUser: ZOVApplication.settings.selectedUserShared
    readonly property var interactionTriggers: [
        { "id": "never", "text": qsTr("Never") },
        { "id": "inout", "text": qsTr("Incoming / Outgoing call") },
        { "id": "inoutAnswered", "text": qsTr("Incoming / Outgoing answered call") },
        { "id": "out", "text": qsTr("Outgoing call") },
        { "id": "outAnswered", "text": qsTr("Outgoing answered call") },
        { "id": "in", "text": qsTr("Incoming call") },
        { "id": "inAnswered", "text": qsTr("Incoming answered call") }
    ]
    readonly property var themes: [
        { "id": "light", "text": qsTr("Light") },
        { "id": "dark", "text": qsTr("Dark") }
    ]

    // The entry of the stored trigger; a value the list does not know shows the first.
    function triggerIndex(value) {
        const index = interactionTriggers.findIndex(entry => entry.id === value)
        return index < 0 ? 0 : index
    }

    // The application's languages as drop-down entries, by file name.
    readonly property var languages: {
        const list = ZOVApplication.models.languages
        const entries = []
        for (let row = 0; row < list.count; ++row) {
            const language = list.qmlGetByIndex(row)
            entries.push({ "id": list.qmlGetIdByIndex(row), "text": language.name })
        }
        return entries
    }

    function languageIndex(name) {
        const index = languages.findIndex(entry => entry.text === name)
        return index < 0 ? 0 : index
    }

    function chooseLanguage(index) {
        const entry = languages[index]
        sharedUser.language = entry.text
        ZOVApplication.settings.lastSelectedLanguage = entry.text
        ZOVApplication.models.selectLanguage(entry.id)
        messageBox.show(qsTr("Information"), qsTr("Changing language will take affect after application restart. Would you like to restart app now?"), true, true, restartAnswer)
    }

    objectName: "generalPreferences"
    clip: true
    contentHeight: column.implicitHeight + 30
    boundsBehavior: Flickable.StopAtBounds
    QQC.ScrollIndicator.vertical: Components.ScrollIndicator {}

    Connections {
        id: restartAnswer

        target: messageBox
        enabled: false

        function onOkClicked() {
            window.forceClose = true
            ZOVApplication.restart()
        }
    }
    ColumnLayout {
        id: column

        y: 30
        width: root.width
        spacing: 20

        GridLayout {
            objectName: "generalSwitches"
            Layout.fillWidth: true
            columns: 2
            columnSpacing: 20
            rowSpacing: 12

            Components.CheckBox {
                objectName: "startupBox"
                Layout.minimumWidth: 220
                Layout.fillWidth: true
                text: qsTr("Execute on system startup")
                checked: ZOVApplication.osServices.isInStartup()
                Accessible.name: text
                onClicked: {
                    ZOVApplication.osServices.addToStartup(checked)
                    checked = ZOVApplication.osServices.isInStartup()
                }
            }
            Repeater {
                model: [
                    { "property": "enableAnimations", "text": qsTr("Enable animations") },
                    { "property": "appMinimizeOnClose", "text": qsTr("Minimize on Close") },
                    { "property": "appMinimizeOnCallHangup", "text": qsTr("Minimize on call end") },
                    { "property": "appRaiseOnIncomingCall", "text": qsTr("Raise on incoming call") },
                    { "property": "appRaiseOnOutgoingCall", "text": qsTr("Raise on outgoing call") },
                    { "property": "showCallTravel", "text": qsTr("Show call travel") },
                    { "property": "showUserInfoOnAnsweringMissedCall",
                      "text": qsTr("Show user info on answering missed/forwarded call") },
                    { "property": "fullscreenContactsSlimMode",
                      "text": qsTr("Simple User list (Operator mode)") },
                    { "property": "showContactsDepartments", "text": qsTr("Show departments") },
                    { "property": "alternativeContactsSorting",
                      "text": qsTr("Alternative contact search result sorting") }
                ]

                PreferenceCheckBox {
                    required property var modelData

                    objectName: modelData.property + "Box"
                    Layout.minimumWidth: 220
                    Layout.fillWidth: true
                    target: root.sharedUser
                    key: modelData.property
                    text: modelData.text
                    onWritten: {
                        // The contacts list regroups at once.
                        if (modelData.property === "showContactsDepartments")
                            ZOVApplication.models.contactsModel.sortAndUpdate(false)
                    }
                }
            }
        }
        Flow {
            Layout.fillWidth: true
            spacing: 20

            Column {
                width: 220
                spacing: 4

                PageHeader { text: qsTr("Show interactions") }
                Components.Dropdown {
                    objectName: "interactionsDropdown"
                    width: 220
                    popupModel: root.interactionTriggers
                    currentIndex: root.triggerIndex(root.sharedUser ? root.sharedUser.showInteractionsTrigger : "")
                    Accessible.name: qsTr("Show interactions")
                    onClicked: itemId => root.sharedUser.showInteractionsTrigger = itemId
                }
            }
            Column {
                width: 220
                spacing: 4

                PageHeader { text: qsTr("Language") }
                Components.Dropdown {
                    objectName: "languageDropdown"
                    width: 220
                    popupModel: root.languages
                    currentIndex: root.languageIndex(root.sharedUser ? root.sharedUser.language : "")
                    Accessible.name: qsTr("Language")
                    onClicked: (itemId, index) => root.chooseLanguage(index)
                }
            }
            Column {
                width: 220
                spacing: 4

                PageHeader { text: qsTr("Theme") }
                Components.Dropdown {
                    objectName: "themeDropdown"
                    width: 220
                    popupModel: root.themes
                    currentIndex: ZOVApplication.settings.lastSelectedStyle === 1 ? 1 : 0
                    Accessible.name: qsTr("Theme")
                    onClicked: (itemId, index) => ZOVApplication.setStyle(index)
                }
            }
        }
    }
}
