// The window's shared objects (ids of the main window) and the application's context
// properties exist at run time only, out of qmllint's sight.
// qmllint disable unqualified
import QtQuick
import "IntegrationTable.js" as Table

// The records the integrations found for a call's row, one button per integration: those that
// look numbers up report the call's contact number, the service's CRMs the call's id.
Flow {
    id: root

    // The call of the row (a zov::call).
    property var call: null
    // Integration key -> { "text", "url" } of the latest record found for this call.
    property var found: ({})
    // Whether any integration found a record: the row then shows the number beside it.
    readonly property bool shown: Object.keys(found).length > 0

    function take(key, match, name, url) {
        if (!call)
            return
        const mine = Table.rows.find(row => row.key === key).kind === "server"
                     ? match === call.id : match === call.contactNumber()
        if (!mine)
            return
        const next = {}
        for (const each in found)
            next[each] = found[each]
        next[key] = { "text": name, "url": url }
        found = next
    }

    objectName: "callRecordButtons"
    spacing: 8
    visible: shown

    Repeater {
        model: Table.rows.filter(row => root.found[row.key] !== undefined)

        IntegrationButton {
            required property var modelData

            objectName: "recordButton_" + modelData.key
            // The caption is the CRM's name in one word ("Dynamics365").
            buttonName: modelData.name.replace(/ /g, "")
            text: root.found[modelData.key].text
            url: root.found[modelData.key].url
        }
    }
    Instantiator {
        model: Table.rows

        Connections {
            required property var modelData

            target: ZOVApplication.integrations[modelData.key + "Integration"]
            ignoreUnknownSignals: true

            function onContactInfoFound(match, name, url) {
                root.take(modelData.key, match, name, url)
            }
        }
    }
}
