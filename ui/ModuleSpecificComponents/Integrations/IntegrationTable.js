.pragma library

// The integrations as the list shows them; the row index names an integration on every screen.
// `key` + "Integration" is the name of both its preference item and its integration object.
// kind: "helpdesk" (checked with a test number), "salesforce", "oauth" (signed in in the
// browser) or "server" (saved on the service).
var rows = [
    { "key": "zendesk", "name": "Zendesk", "icon": "ZendeskIcon.png", "section": "Old",
      "kind": "helpdesk", "tipName": "Zendesk" },
    { "key": "salesforce", "name": "Salesforce", "icon": "SalesforceIcon.png", "section": "Old",
      "kind": "salesforce", "tipName": "Salesforce" },
    { "key": "supportpal", "name": "Supportpal", "icon": "SupportpalIcon.png", "section": "Old",
      "kind": "helpdesk", "tipName": "Supportpal" },
    { "key": "freshdesk", "name": "Freshdesk", "icon": "FreshdeskIcon.png", "section": "Old",
      "kind": "helpdesk", "tipName": "freshdesk" },
    { "key": "hubspot", "name": "Hubspot", "icon": "HubspotIcon.png", "section": "Old",
      "kind": "oauth", "tipName": "Hubspot" },
    { "key": "pipedrive", "name": "Pipedrive", "icon": "PipedriveIcon.png", "section": "Old",
      "kind": "oauth", "tipName": "Pipedrive" },
    { "key": "dynamics365", "name": "Dynamics 365", "icon": "Dynamics365Icon.svg",
      "section": "New", "kind": "server", "tipName": "Dynamics365" },
    { "key": "lime", "name": "Lime", "icon": "LimeIcon.png", "section": "New", "kind": "server",
      "tipName": "Lime" }
]

// The connection data helpers: whether a help desk's fields are all empty.
function credentialsEmpty(key, item) {
    if (!item)
        return true
    if (key === "zendesk")
        return item.email === "" && item.domain === "" && item.token === ""
    if (key === "supportpal" || key === "freshdesk")
        return item.domain === "" && item.token === ""
    return false
}

// Starts the check the list shows for the row: a test number for the help desks, the sign-in
// state for the others, which never opens the browser. `signIn`: the user switched the row on,
// so a sign-in may start.
function check(kind, integration, signIn) {
    if (!integration)
        return
    if (kind === "helpdesk")
        integration.testNumber("666", false)
    else if (kind === "salesforce" || kind === "oauth")
        signIn ? integration.authorize() : integration.checkAuthorization()
}
