// The window's shared objects (ids of the main window) and the application's context
// properties exist at run time only, out of qmllint's sight.
// qmllint disable unqualified
import QtQuick
import QtQuick.Layouts
import Styles
import ui
import ui.Components as Components
import ui.ModuleSpecificComponents.Preferences as Preferences
import "IntegrationTable.js" as Table

// The details of one integration: its connection data, the call events that open the caller's
// record and, for the integrations that look numbers up themselves, the phone devices whose
// calls do. The page edits a working copy; only Save writes it to the integration.
ColumnLayout {
    id: root

    property int index: 0
    readonly property var row: Table.rows[index]
    readonly property var user: ZOVApplication.settings.selectedUserShared
    readonly property var item: user ? user[row.key + "Integration"] : null
    readonly property var integration: ZOVApplication.integrations[row.key + "Integration"]
    // The server-side CRMs open records on any of the user's devices.
    readonly property bool withDevices: row.kind !== "server"
    readonly property var fields: fieldsOf(row.key)
    readonly property var triggers: [
        { "property": "triggerOnIncomingCall", "text": qsTr("Incoming call") },
        { "property": "triggerOnOutgoingCall", "text": qsTr("Outgoing call") },
        { "property": "triggerOnIncomingCallAnswer", "text": qsTr("Incoming call answer") },
        { "property": "triggerOnOutgoingCallAnswer", "text": qsTr("Outgoing call answer") },
        { "property": "triggerOnHangupCall", "text": qsTr("Call hangup") }
    ]

    // The working copy: the fields' texts (and whether their validators take them), the
    // triggers, "All" and the devices.
    property var values: []
    property var acceptable: []
    property var triggerValues: []
    property bool allDevices: false
    property var devices: []
    property bool saving: false

    signal closed

    function theme() { return CurrentStyle.object }

    function fieldsOf(key) {
        const email = { "property": "email", "label": qsTr("Email"),
                        "placeholder": qsTr("Type email"), "validator": "email" }
        const domain = { "property": "domain", "label": qsTr("Domain"),
                         "placeholder": qsTr("Type domain"), "validator": "domain" }
        const token = { "property": "token", "label": qsTr("Token"),
                        "placeholder": qsTr("Type token"), "password": true }
        const countryCode = { "property": "countryCode", "label": qsTr("Country code (ex. +46)"),
                              "placeholder": qsTr("Type country code") }
        switch (key) {
        case "zendesk":
            return [email, domain, token]
        case "supportpal":
        case "freshdesk":
            return [domain, token, countryCode]
        case "lime":
            return [token, { "property": "domain", "label": qsTr("Domain"),
                             "placeholder": qsTr("Type domain") }]
        case "dynamics365":
            return [{ "property": "clientId", "label": qsTr("App id"),
                      "placeholder": qsTr("Type app id") },
                    { "property": "tenantId", "label": qsTr("Tenant id"),
                      "placeholder": qsTr("Type tenant id") },
                    { "property": "clientSecret", "label": qsTr("Client secret"),
                      "placeholder": qsTr("Type client secret"), "password": true },
                    { "property": "url", "label": qsTr("Dynamics 365 domain"),
                      "placeholder": qsTr("Type domain") },
                    { "property": "api", "label": qsTr("Dynamics 365 api"),
                      "placeholder": qsTr("Type api") }]
        }
        return []
    }

    function reload() {
        const texts = []
        const ok = []
        for (let i = 0; i < fields.length; ++i) {
            texts.push(item ? item[fields[i].property] : "")
            ok.push(true)
        }
        // The fields report their validators' verdict as their texts change.
        acceptable = ok
        values = texts
        const flags = []
        for (let t = 0; t < triggers.length; ++t)
            flags.push(item ? item[triggers[t].property] : false)
        triggerValues = flags
        allDevices = item ? item.triggerOnAllPhoneDevices : false
        devices = item ? item.phoneDevicesIds.slice() : []
        saving = false
    }
    function setValue(i, text, ok) {
        const texts = values.slice()
        const oks = acceptable.slice()
        texts[i] = text
        oks[i] = ok
        values = texts
        acceptable = oks
    }
    function setTrigger(i, on) {
        const flags = triggerValues.slice()
        flags[i] = on
        triggerValues = flags
    }
    function setDevice(id, on) {
        const list = devices.filter(each => each !== id)
        if (on)
            list.push(id)
        devices = list
    }
    function canSave() {
        let empty = 0
        let complete = true
        for (let i = 0; i < values.length; ++i) {
            if (values[i] === "")
                ++empty
            if (values[i] === "" || !acceptable[i])
                complete = false
        }
        // A help desk's connection data may also be cleared altogether.
        return complete || (row.kind === "helpdesk" && empty === values.length)
    }
    function writeFields() {
        for (let i = 0; i < fields.length; ++i)
            item[fields[i].property] = values[i]
    }
    function writeTriggers() {
        for (let t = 0; t < triggers.length; ++t)
            item[triggers[t].property] = triggerValues[t]
        if (!withDevices)
            return
        item.triggerOnAllPhoneDevices = allDevices
        item.phoneDevicesIds = devices
    }
    function save() {
        if (!item || !canSave())
            return
        switch (row.kind) {
        case "helpdesk":
            integration.cleanCache()
            writeFields()
            integration.testNumber("666", false)
            break
        case "salesforce":
        case "oauth":
            integration.cleanCache()
            integration.restartSignIn()
            break
        case "server":
            writeFields()
            writeTriggers()
            saving = true
            integration.saveRequest()
            return
        }
        writeTriggers()
        closed()
    }
    function back() {
        reload()
        closed()
    }

    objectName: "integrationPage_" + row.key
    spacing: 14
    onIndexChanged: reload()
    onVisibleChanged: if (visible) reload()
    Component.onCompleted: reload()

    Connections {
        target: root.row.kind === "server" ? root.integration : null
        enabled: root.saving
        ignoreUnknownSignals: true

        function onSaveFinished(success) {
            root.saving = false
            if (success)
                root.closed()
            else
                messageBox.show(qsTr("Error"), qsTr("An error occured"), true, false, null)
        }
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: 8

        Components.RectButton {
            objectName: "backButton"
            style: root.theme().secondaryButton
            iconSource: Assets.icon("arrow_back.svg")
            text: qsTr("Back")
            Accessible.name: text
            onClicked: root.back()
        }
        Item { Layout.fillWidth: true }
        Components.RectButton {
            objectName: "saveButton"
            style: root.theme().primaryButton
            text: qsTr("Save")
            enabled: root.canSave() && !root.saving
            Accessible.name: text
            onClicked: root.save()
        }
    }
    RowLayout {
        spacing: 12

        Image {
            Layout.preferredWidth: 36
            Layout.preferredHeight: 36
            sourceSize.width: 72
            sourceSize.height: 72
            source: "qrc:/ui/Images/" + root.row.icon
        }
        Text {
            objectName: "integrationTitle"
            textFormat: Text.PlainText
            text: root.row.name
            color: root.theme().module.defaultTextColor
            font.family: fontBold.name
            font.bold: true
            font.pixelSize: 16
        }
    }
    Repeater {
        model: root.fields

        ColumnLayout {
            id: field

            required property var modelData
            required property int index

            Layout.fillWidth: true
            Layout.maximumWidth: 420
            spacing: 4

            Preferences.PageHeader { text: field.modelData.label }
            Components.LineEdit {
                objectName: field.modelData.property + "Field"
                Layout.fillWidth: true
                placeholderText: field.modelData.placeholder
                echoMode: field.modelData.password ? TextInput.Password : TextInput.Normal
                validator: field.modelData.validator === "email" ? emailValidator
                         : field.modelData.validator === "domain" ? domainValidator : null
                text: root.values[field.index] !== undefined ? root.values[field.index] : ""
                Accessible.name: field.modelData.label
                onTextChanged: root.setValue(field.index, text, acceptableInput)
                onAcceptableInputChanged: root.setValue(field.index, text, acceptableInput)
            }
        }
    }
    RowLayout {
        Layout.fillWidth: true
        Layout.topMargin: 6
        spacing: 40

        ColumnLayout {
            Layout.alignment: Qt.AlignTop
            spacing: 8

            HelpHeader {
                text: qsTr("Triggers")
                tip: qsTr("Open %1 automatically on the following events").arg(root.row.tipName)
            }
            Repeater {
                model: root.triggers

                Components.CheckBox {
                    required property var modelData
                    required property int index

                    objectName: modelData.property + "Box"
                    text: modelData.text
                    checked: root.triggerValues[index] === true
                    Accessible.name: text
                    onClicked: root.setTrigger(index, checked)
                }
            }
        }
        ColumnLayout {
            Layout.alignment: Qt.AlignTop
            visible: root.withDevices
            spacing: 8

            HelpHeader {
                text: qsTr("Accounts")
                tip: qsTr("Open %1 automatically on the following devices").arg(root.row.tipName)
            }
            Components.CheckBox {
                objectName: "allDevicesBox"
                text: qsTr("All")
                checked: root.allDevices
                Accessible.name: text
                onClicked: root.allDevices = checked
            }
            Repeater {
                model: root.withDevices ? ZOVApplication.models.phoneDevices : null

                Components.CheckBox {
                    required property var listItem

                    objectName: "device_" + listItem.id
                    text: listItem.label
                    checked: root.devices.indexOf(listItem.id) >= 0
                    Accessible.name: text
                    onClicked: root.setDevice(listItem.id, checked)
                }
            }
        }
        Item { Layout.fillWidth: true }
    }
}
