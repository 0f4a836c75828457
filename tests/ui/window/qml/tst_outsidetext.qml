import QtQuick
import QtTest
import ui.Components as Components
import zov.test

// Text from outside the program (names, numbers, messages, CRM records) in every component and
// delegate that shows it: each shows the text as it stands, and nothing in it is taken as
// markup. A picture named in the text would be fetched from a loopback listener, which must
// hear nothing.
TestCase {
    id: root

    name: "OutsideText"
    when: windowShown
    width: 900
    height: 600

    readonly property CallsFixture callsFixture: CallsFixture {}
    property int controls: 0

    LoopbackListener {
        id: listener
    }
    // The window's message box, which asks before a link leaves the program.
    Components.MessageBox {
        id: messageBox
    }

    Item {
        id: holder

        width: 900
        height: 600
    }

    // Imports and a stand-in row per component; TEXT is replaced by the text as a JS literal.
    readonly property string imports: "import QtQuick\n"
        + "import ui.Components as Components\n"
        + "import ui.ModuleSpecificComponents.Calls as Calls\n"
        + "import ui.ModuleSpecificComponents.Chats as Chats\n"
        + "import ui.ModuleSpecificComponents.Contacts as Contacts\n"
        + "import ui.ModuleSpecificComponents.History as History\n"
        + "import ui.ModuleSpecificComponents.Integrations as Integrations\n"
        + "import ui.ModuleSpecificComponents.Mailbox as Mailbox\n"
        + "import ui.ModuleSpecificComponents.Queues as Queues\n"
        + "import ui.ModuleSpecificComponents.Scheduler as Scheduler\n"
        + "import ui.ModuleSpecificComponents.Sms as Sms\n"
        + "import ui.ModuleSpecificComponents.TrayNotifications as TrayNotifications\n"
        + "import ui.ModuleSpecificComponents.Webchat as Webchat\n"
    readonly property var components: [
        { "tag": "Label", "qml": "Components.Label { width: 800; text: TEXT }" },
        { "tag": "TextSlider", "qml": "Components.TextSlider { width: 800; text: TEXT }" },
        { "tag": "ToolTip",
          "qml": "Item { Components.ToolTip { visible: true; delay: 0; text: TEXT } }" },
        { "tag": "SelectableTextLine",
          "qml": "Components.SelectableTextLine { width: 800; text: TEXT }" },
        { "tag": "SelectableTextArea",
          "qml": "Components.SelectableTextArea { width: 800; text: TEXT }" },
        { "tag": "NotificationText",
          "qml": "TrayNotifications.NotificationText { width: 800; content: ({ "
                 + "headerText: TEXT, subHeaderText: TEXT, contentText: TEXT }) }" },
        { "tag": "Default notification",
          "qml": "TrayNotifications.Default { width: 800; content: ({ "
                 + "headerText: TEXT, subHeaderText: TEXT }) }" },
        { "tag": "IntegrationButton",
          "qml": "Integrations.IntegrationButton { width: 800; height: 20; text: TEXT; "
                 + "buttonName: TEXT }" },
        { "tag": "CallDelegate", "call": true,
          "qml": "Calls.CallDelegate { width: 800; index: 0; listItem: CALL }" },
        { "tag": "MovableCallDelegate", "call": true,
          "qml": "Calls.MovableCallDelegate { width: 800; index: 0; listItem: CALL }" },
        { "tag": "CallerDelegate",
          "qml": "Queues.CallerDelegate { width: 800; index: 0; listItem: ({ "
                 + "contact: null, name: TEXT, number: '0701', waitTime: 3, "
                 + "queue: { name: TEXT } }); showQueue: true }" },
        { "tag": "Queue HistoryDelegate",
          "qml": "Queues.HistoryDelegate { width: 800; index: 0; listItem: ({ "
                 + "srcContact: { name: TEXT, surname: '' }, srcNumber: '0701', "
                 + "disposition: 'ANSWERED', queue: { name: TEXT }, callDate: new Date(), "
                 + "talkTime: 3, waitTime: 2, transcriptionId: '', containsHandled: false }) }" },
        { "tag": "ChatDelegate",
          "qml": "Chats.ChatDelegate { width: 800; index: 0; listItem: ({ name: TEXT, "
                 + "members: { count: 2 }, firstMember: null, isBot: false, unreadCount: 0, "
                 + "lastMessageContent: '', lastMessageCreated: new Date() }) }" },
        { "tag": "VoicemailDelegate",
          "qml": "Mailbox.VoicemailDelegate { width: 800; index: 0; listItem: ({ "
                 + "isValid: true, remoteName: TEXT, containsRemoteName: true, number: TEXT, "
                 + "cmsDepartmentName: TEXT, canReadCmsDepartment: true, ticketOwner: null, "
                 + "added: new Date(), duration: 3, unread: false, attachmentId: '1', "
                 + "transcriptText: TEXT }) }" },
        { "tag": "RecordingDelegate",
          "qml": "Mailbox.RecordingDelegate { width: 800; index: 0; listItem: ({ "
                 + "remoteName: TEXT, containsRemoteName: true, remoteCallerId: TEXT, "
                 + "added: new Date(), duration: 3 }) }" },
        { "tag": "SmsCard",
          "qml": "Sms.SmsCard { width: 800; index: 0; listItem: ({ sender: TEXT, body: TEXT, "
                 + "added: new Date(), confirmed: null, destinations: [] }) }" },
        { "tag": "History HistoryDelegate",
          "qml": "History.HistoryDelegate { width: 800; index: 0; listItem: ({ "
                 + "direction: 'IN', disposition: 'ANSWER', srcNumber: '0701', dstNumber: '', "
                 + "orgSrcNumber: '', remoteName: TEXT, haveRemoteName: true, "
                 + "remoteNumber: '0701', sectionName: '', callDate: new Date(), billsec: 3, "
                 + "transcriptionId: '', transcriptionStatus: '', expanded: false, "
                 + "contact: null, callTravel: null }) }" },
        { "tag": "LegendRow",
          "qml": "Scheduler.LegendRow { width: 800; index: 0; listItem: ({ displayName: TEXT, "
                 + "destinationLabel: TEXT, color: 'red' }) }" }
    ]
    readonly property var texts: [
        { "tag": "image", "text": "" }, // the listener's address, filled in at the start
        { "tag": "bold", "text": "<b>bold</b>" },
        { "tag": "comparison", "text": "a < b > c" },
        { "tag": "two lines", "text": "line one\nline two" }
    ]

    function rows() {
        const rows = []
        for (const component of components) {
            for (const text of texts)
                rows.push({ "tag": component.tag + ", " + text.tag, "component": component,
                            "textTag": text.tag })
        }
        return rows
    }

    function textOf(tag) {
        if (tag === "image")
            return "<img src=\"http://127.0.0.1:" + listener.port + "/x.png\">"
        return texts.find(text => text.tag === tag).text
    }

    // Every item that draws text, popups' contents included.
    function textItems(item, found) {
        if (!item)
            return found
        if ("echoMode" in item || ("textFormat" in item && "lineCount" in item))
            found.push(item)
        if ("contentItem" in item && "opened" in item)
            textItems(item.contentItem, found)
        const kids = item.data !== undefined ? item.data : item.children
        for (let i = 0; kids && i < kids.length; ++i)
            textItems(kids[i], found)
        return found
    }

    // A picture that rich text does fetch: once it has arrived, a fetch of the row's text would
    // have arrived too.
    function awaitControl() {
        const path = "/control-" + (++controls) + ".png"
        const control = createTemporaryQmlObject(
                "import QtQuick\nText { textFormat: Text.RichText; text: \"<img src='http://127.0.0.1:"
                + listener.port + path + "'>\" }", holder)
        tryVerify(() => listener.paths.indexOf(path) >= 0, 5000, "the control picture came")
        control.destroy()
    }

    function test_shownAsText_data() { return rows() }

    function test_shownAsText(data) {
        const text = textOf(data.textTag)
        let source = data.component.qml.split("TEXT").join(JSON.stringify(text))
        if (data.component.call) {
            const call = callsFixture.add(ZOVApplication, {
                "guid": "outside-" + controls, "parties": [{ "name": text, "number": "0701" }] })
            ZOVApplication.models.selectedCall = call
            source = source.split("CALL").join("ZOVApplication.models.calls.qmlGetByIndex("
                                               + (ZOVApplication.models.calls.count - 1) + ")")
        }
        const item = createTemporaryQmlObject(imports + source, holder)
        verify(item !== null)
        waitForRendering(holder)

        const items = textItems(item, [])
        const showing = items.filter(shown => String(shown.text).indexOf(text) >= 0)
        verify(showing.length > 0, "the text is shown as it stands")
        for (const shown of showing) {
            if ("textFormat" in shown)
                compare(shown.textFormat, Text.PlainText, "shown as plain text: " + shown)
        }
        awaitControl()
        compare(listener.paths.filter(path => path === "/x.png").length, 0,
                "no picture named in the text was fetched")
        if (data.component.call) {
            ZOVApplication.models.selectedCall = null
            ZOVApplication.models.calls.clearItems()
        }
    }

    // A visitor's link opens as the visitor sent it, "&" and all, once the user agrees; the rest
    // of the text is text.
    function test_webchatLinkAsSent() {
        const link = "https://shop.example/cart?a=1&b=2"
        const item = createTemporaryQmlObject(imports + "Webchat.MessageDelegate { width: 800; "
                + "index: 0; listItem: ({ id: '1', isOwn: false, isEditing: false, "
                + "isDeleted: false, isFirst: true, isEdited: false, isSendFailed: false, "
                + "isDelivered: true, createdWhenText: '10:00', contact: null, history: null, "
                + "session: null, pbxUserId: '0', textContent: '<b>Cart</b>: " + link + " ok' }) }",
                holder)
        const text = findChild(item, "webchatMessageText")
        verify(text !== null)
        waitForRendering(holder)
        let found = ""
        for (let y = 2; y < text.height && found === ""; y += 3) {
            for (let x = 2; x < text.width && found === ""; x += 4)
                found = text.linkAt(x, y)
        }
        compare(found, link)
        verify(text.text.indexOf("&lt;b&gt;Cart&lt;/b&gt;") >= 0)

        windowTestSetup.catchLinks()
        text.linkActivated(found)
        tryVerify(() => messageBox.opened)
        verify(messageBox.text.indexOf(link) >= 0)
        compare(windowTestSetup.openedLinks(), [])
        messageBox.__accept()
        compare(windowTestSetup.openedLinks(), [link])
    }

    // A visitor's address is drawn as a link exactly when it opens: addresses a browser takes
    // as they stand open after the user agrees; one without a host stays text.
    function test_webchatLinkOpens_data() {
        return [
            { tag: "bar", link: "https://example.com/search?q=a|b", opens: true },
            { tag: "braces", link: "https://example.com/{x}", opens: true },
            { tag: "backtick", link: "https://ex.com/a`b", opens: true },
            { tag: "stray percent", link: "https://example.com/a%zz", opens: true },
            { tag: "no host", link: "https://?q=1", opens: false },
        ]
    }

    function test_webchatLinkOpens(data) {
        const item = createTemporaryQmlObject(imports + "Webchat.MessageDelegate { width: 800; "
                + "index: 0; listItem: ({ id: '1', isOwn: false, isEditing: false, "
                + "isDeleted: false, isFirst: true, isEdited: false, isSendFailed: false, "
                + "isDelivered: true, createdWhenText: '10:00', contact: null, history: null, "
                + "session: null, pbxUserId: '0', textContent: "
                + JSON.stringify("see " + data.link + " now") + " }) }", holder)
        const text = findChild(item, "webchatMessageText")
        verify(text !== null)
        waitForRendering(holder)
        compare(text.text.indexOf("<a ") >= 0, data.opens)
        if (!data.opens)
            return
        let found = ""
        for (let y = 2; y < text.height && found === ""; y += 3) {
            for (let x = 2; x < text.width && found === ""; x += 4)
                found = text.linkAt(x, y)
        }
        compare(found, data.link)
        windowTestSetup.catchLinks()
        const opened = windowTestSetup.openedLinks().length
        text.linkActivated(found)
        tryVerify(() => messageBox.opened)
        messageBox.__accept()
        compare(windowTestSetup.openedLinks().length, opened + 1)
    }
}
