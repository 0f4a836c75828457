// The window's font loaders (ids of the main window) exist at run time only, out of qmllint's
// sight.
// qmllint disable unqualified
import QtQuick
import ui.Components as Components

// The CRM records found for a call: one small button per integration that found its party,
// with the record's name; a click opens the record in the browser. A result stays as long as
// the row does.
Row {
    id: root

    required property var call
    // {label, name, url} per integration that answered, in the order they answered.
    property var results: []
    readonly property bool shown: results.length > 0
    // The integrations: those of the service answer with the call's id, the others with the
    // number they looked up.
    readonly property var sources: [
        { "property": "zendeskIntegration", "label": "Zendesk", "byCallId": false },
        { "property": "salesforceIntegration", "label": "Salesforce", "byCallId": false },
        { "property": "pipedriveIntegration", "label": "Pipedrive", "byCallId": false },
        { "property": "hubspotIntegration", "label": "Hubspot", "byCallId": false },
        { "property": "supportpalIntegration", "label": "Supportpal", "byCallId": false },
        { "property": "freshdeskIntegration", "label": "Freshdesk", "byCallId": false },
        { "property": "dynamics365Integration", "label": "Dynamics365", "byCallId": true },
        { "property": "limeIntegration", "label": "Lime", "byCallId": true }
    ]

    function take(source, key, name, url) {
        if (!call || (source.byCallId ? key !== call.id : key !== call.contactNumber()))
            return
        if (results.some(result => result.label === source.label))
            return
        results = results.concat([{ "label": source.label, "name": name, "url": url }])
    }

    objectName: "crmResults"
    spacing: 4
    visible: shown

    Instantiator {
        model: root.sources
        delegate: Connections {
            required property var modelData

            target: ZOVApplication.integrations ? ZOVApplication.integrations[modelData.property]
                                                  ?? null : null
            ignoreUnknownSignals: true

            function onContactInfoFound(key, name, url, autoOpen) {
                root.take(modelData, key, name, url)
            }
        }
    }
    Repeater {
        model: root.results

        Components.RectButton {
            required property var modelData
            required property int index

            objectName: "crmResult_" + index
            height: 24
            leftRightPadding: 8
            fontPixelSize: 11
            text: modelData.label + " " + modelData.name
            tip: modelData.url
            Accessible.name: qsTr("Open %1 in %2").arg(modelData.name).arg(modelData.label)
            onClicked: {
                if (/^https?:\/\//i.test(modelData.url))
                    Qt.openUrlExternally(modelData.url)
            }
        }
    }
}
