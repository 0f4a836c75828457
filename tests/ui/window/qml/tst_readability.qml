import QtQuick
import QtQuick.Window
import QtTest
import Styles
import zov.test
import ui.Components as Components
import ui.ModuleSpecificComponents.Calls as Calls
import ui.ModuleSpecificComponents.Chats as Chats
import ui.ModuleSpecificComponents.Queues as Queues
import ui.ModuleSpecificComponents.Scheduler as Scheduler
import ui.ModuleSpecificComponents.TrayNotifications as TrayNotifications
import ui.ModuleSpecificComponents.Webchat as Webchat
import "../../qml/Contrast.js" as Contrast

// Text and marks as the components draw them on their own surfaces, in both styles: text reads
// at 4.5:1 and icons at 3:1 (WCAG 2.1 AA). The style table holds the colours; this holds which of
// them a component puts together. And a coloured box says what it stands for.
TestCase {
    id: root

    name: "Readability"
    when: windowShown
    width: 600
    height: 400

    readonly property CallsFixture callsFixture: CallsFixture {}

    Item {
        id: holder

        width: 600
        height: 400
    }
    // The week's entries lie in a window of their own, shown, so that what they hide reads as
    // hidden; and the marks read from the screen, on the page's colour.
    Window {
        id: shownWindow

        width: 400
        height: 200
        visible: true
        color: CurrentStyle.object.module.backgroundColor1
    }
    Component {
        id: contactComponent

        QtObject {
            property string name: "Ann"
            property string surname: "Lee"
            property var selectedAvatar: null
        }
    }
    Component {
        id: messageComponent

        Chats.MessageDelegate {
            listWidth: 500
        }
    }
    Component {
        id: callRowComponent

        Calls.CallDelegate {
            width: 400
        }
    }
    Component {
        id: buttonComponent

        Components.RectButton {
            width: 100
            text: "Login"
        }
    }
    Component {
        id: dialPadComponent

        Calls.DialPad {
            call: null
        }
    }
    Component {
        id: reserveComponent

        Webchat.ReserveButton {
            session: ({ "remoteName": "Eva", "channelName": "Website" })
        }
    }
    Component {
        id: outlinedComponent

        Components.RectButton {
            width: 120
            text: "Sort members"
            style: CurrentStyle.object.button2
        }
    }
    Component {
        id: movableCallComponent

        Calls.MovableCallDelegate {
            width: 400
            index: 0
        }
    }
    Component {
        id: callerComponent

        Queues.CallerDelegate {
            width: 400
            index: 0
            listItem: ({ "name": "", "number": "+46705550101", "contact": null, "queue": null,
                         "waitTime": 14, "answer": () => {} })
        }
    }
    Component {
        id: queueHistoryRowComponent

        Queues.HistoryDelegate {
            width: 400
            index: 0
            listItem: ({ "disposition": "ANSWERED", "srcContact": null, "srcNumber": "+46705550101",
                         "answeredBy": "", "reason": "", "handledStatus": "", "containsHandled": false,
                         "transcriptionId": "", "transcriptionStatus": "", "queue": null,
                         "callDate": new Date(2026, 11, 15, 9, 30), "talkTime": 60, "waitTime": 12 })
        }
    }
    Component {
        id: callNotificationComponent

        TrayNotifications.WithCall {
            width: 400
            content: ({ "headerText": "Incoming call", "subHeaderText": "Bert Lind",
                        "contentText": "+46 8 123 456", "iconName": "call.svg" })
        }
    }
    // A call's path of one step, a queue it waited in past the notice.
    Component {
        id: pathComponent

        Calls.CallTravel {
            width: 400
            height: 110
            travel: StandInList {}
        }
    }
    Component {
        id: noticeStepComponent

        StandInItem {
            property string type: "app-queue.queue"
            property string appValue: ""
            property string callDirection: "IN"
            property string displayName: "Support"
            property string displayTime: "10:02:13"
            property string displayEndTime: "+00:01:02"
            property int warningLevel: 1
            property real widthRatio: 1
            property bool roundLeftEdge: true
            property bool roundRightEdge: true
            property bool isHidden: false
            property bool isRunning: false
        }
    }
    Component {
        id: scheduleBoxComponent

        Scheduler.ScheduleBox {
            dayStart: new Date(2026, 11, 14)
            dayEnd: new Date(2026, 11, 14, 23, 59, 59)
            dayWidth: 120
            rowHeight: 40
            iconWidth: 16
        }
    }

    function init() {
        failOnWarning(/.*/)
    }

    function cleanup() {
        CurrentStyle.type = CurrentStyle.Light
        ZOVApplication.models.selectedCall = null
        ZOVApplication.models.calls.clearItems()
    }

    // The first item under `item` that `accepts`, depth first.
    function firstOf(item, accepts) {
        for (let i = 0; i < item.children.length; ++i) {
            const child = item.children[i]
            if (accepts(child))
                return child
            const found = firstOf(child, accepts)
            if (found)
                return found
        }
        return null
    }

    function isText(item) {
        return item.truncated !== undefined && item.elide !== undefined
    }

    // The colour an item shows, its opacity and every translucent surface under it taken in,
    // down to the pane (module background 1) that the screens put it on.
    function shown(colour, surfaces, opacity) {
        let under = Qt.color(String(CurrentStyle.object.module.backgroundColor1))
        for (let i = surfaces.length - 1; i >= 0; --i)
            under = Contrast.over(Qt.color(String(surfaces[i])), under)
        return { "colour": Contrast.over(Qt.color(String(colour)), under, opacity), "under": under }
    }

    // A mark as the shown window draws it, against the surface at `surfaceX`, `surfaceY` of
    // `item` (where nothing is drawn over it): of the mark's pixels, the one that stands out most.
    function inked(mark, item, surfaceX, surfaceY) {
        const page = shownWindow.contentItem
        waitForRendering(page)
        const image = grabImage(page)
        const at = item.mapToItem(page, surfaceX, surfaceY)
        const surface = image.pixel(Math.floor(at.x), Math.floor(at.y))
        const area = mark.mapToItem(page, 0, 0, mark.width, mark.height)
        let ink = surface
        for (let y = Math.ceil(area.y); y < area.y + area.height; ++y) {
            for (let x = Math.ceil(area.x); x < area.x + area.width; ++x) {
                const pixel = image.pixel(x, y)
                if (Contrast.ratio(pixel, surface) > Contrast.ratio(ink, surface))
                    ink = pixel
            }
        }
        return { "colour": Qt.rgba(ink.r, ink.g, ink.b, 1), "under": surface }
    }

    // Each case makes its component and names the colour read and the surfaces under it, top
    // first.
    function drawn(tag) {
        if (tag === "own message menu button") {
            const contact = createTemporaryObject(contactComponent, root)
            const message = createTemporaryObject(messageComponent, holder, {
                "index": 0, "ownUser": contact,
                "listItem": { "id": "m1", "contact": contact, "prevMessage": null,
                              "created": new Date(), "content": "Hello",
                              "htmlContent": "Hello", "webImages": null, "webPreviews": null } })
            const button = findChild(message, "messageMenuButton")
            verify(button !== null && message.own)
            return shown(button.iconNormalColor, [button.parent.color], 1)
        }
        if (tag === "held call on a selected row") {
            const call = callsFixture.add(ZOVApplication, { "guid": "held", "hold": true })
            ZOVApplication.models.selectedCall = call
            const row = createTemporaryObject(callRowComponent, holder, { "listItem": call, "index": 0 })
            const state = findChild(row, "callState")
            compare(state.text, "Hold")
            return shown(state.color, [row.color], 1)
        }
        if (tag.startsWith("dial-pad key")) {
            const pad = createTemporaryObject(dialPadComponent, holder)
            pad.open()
            tryCompare(pad, "opened", true)
            const key = findChild(pad.contentItem, "dialPadKey_5")
            verify(key !== null)
            if (tag.endsWith("under the mouse")) {
                mouseMove(key, key.width / 2, key.height / 2)
                tryVerify(() => key.hovered)
            } else if (tag.endsWith("held")) {
                pad.heldKey = "5"
            }
            const caption = firstOf(key, item => isText(item) && item.text === "5")
            return shown(caption.color, [key.currentBackgroundColor,
                                         CurrentStyle.object.popupForLightBackground.backgroundColor],
                         caption.opacity)
        }
        if (tag.startsWith("link in")) {
            const own = createTemporaryObject(contactComponent, root)
            const sender = tag.endsWith("own message") ? own : createTemporaryObject(contactComponent, root)
            // The display form the program makes of "see https://lilli.example/ill" (a style
            // sheet with its own link colour before the link).
            const link = "https://lilli.example/ill"
            const html = "see <style>a:link{color:#1D9BD1;text-decoration:none;background-color:transparent;}</style>"
                         + "<a href=\"" + link + "\" target=\"_blank\">" + link + "</a>"
            const message = createTemporaryObject(messageComponent, shownWindow.contentItem, {
                "index": 0, "ownUser": own, "listWidth": 400,
                "listItem": { "id": "m3", "contact": sender, "prevMessage": null,
                              "created": new Date(), "content": "see " + link,
                              "htmlContent": html, "webImages": null, "webPreviews": null } })
            const body = findChild(message, "messageText")
            waitForRendering(shownWindow.contentItem)
            // The link's ink: of the link's pixels ("see " left out), the one that stands out
            // most from the bubble, where a stroke covers it whole.
            const image = grabImage(shownWindow.contentItem)
            const area = body.mapToItem(shownWindow.contentItem, 0, 0, body.width, body.height)
            const linkStart = body.positionToRectangle(4).x
            const bubble = Qt.color(String(body.parent.color))
            let ink = bubble
            for (let y = Math.ceil(area.y); y < area.y + area.height; ++y) {
                for (let x = Math.ceil(area.x + linkStart); x < area.x + area.width; ++x) {
                    const pixel = image.pixel(x, y)
                    if (Contrast.ratio(pixel, bubble) > Contrast.ratio(ink, bubble))
                        ink = pixel
                }
            }
            return { "colour": Qt.rgba(ink.r, ink.g, ink.b, 1), "under": bubble }
        }
        if (tag === "take chat icon" || tag === "take chat outline") {
            const card = createTemporaryObject(reserveComponent, holder)
            const body = findChild(card, "reserveBody")
            if (tag === "take chat outline")
                return shown(body.border.color, [], 1)
            return shown(findChild(card, "reserveIcon").color, [body.color], 1)
        }
        if (tag.startsWith("outlined button on a popup")) {
            const button = createTemporaryObject(outlinedComponent, holder,
                                                 { "enabled": !tag.endsWith("disabled") })
            const background = firstOf(button, item => item.border !== undefined)
            return shown(background.border.color,
                         [CurrentStyle.object.popupForLightBackground.backgroundColor], 1)
        }
        if (tag === "call path notice icon") {
            const path = createTemporaryObject(pathComponent, shownWindow.contentItem)
            path.travel.add(createTemporaryObject(noticeStepComponent, path))
            tryVerify(() => findChild(path, "waitWarning") !== null)
            return inked(findChild(path, "waitWarning"), path, path.width - 2, 2)
        }
        // The green marks: the glyph on the call's answer button and on the answer button of a
        // ringing call's notification, a waiting caller's pick-up icon and an answered call in a
        // queue's history.
        if (tag === "answer button glyph") {
            const call = callsFixture.add(ZOVApplication, { "guid": "ringing", "state": 5 })
            const row = createTemporaryObject(movableCallComponent, shownWindow.contentItem,
                                              { "listItem": call })
            const button = findChild(row, "answerButton")
            verify(button.visible)
            // The glyph on the button's green, which shows above it.
            const glyph = firstOf(button, item => item.iconSize !== undefined)
            return inked(glyph, button, button.width / 2, 3)
        }
        if (tag.startsWith("answer glyph of a call's notification")) {
            const notification = createTemporaryObject(callNotificationComponent,
                                                       shownWindow.contentItem)
            const button = findChild(notification, "answerButton")
            if (tag.endsWith("under the mouse")) {
                mouseMove(button, button.width / 2, button.height / 2)
                tryVerify(() => button.containsMouse)
            } else if (tag.endsWith("held")) {
                mousePress(button, button.width / 2, button.height / 2)
                tryVerify(() => button.pressed)
            }
            verify(button.containsMouse === !tag.endsWith("notification"))
            const glyph = firstOf(button, item => item.iconSize !== undefined)
            const seen = inked(glyph, button, button.width / 2, 3)
            if (button.pressed)
                mouseRelease(button, button.width / 2, button.height / 2)
            // The mouse leaves the window: nothing made next shows under it.
            mouseMove(shownWindow.contentItem, -1, -1)
            return seen
        }
        if (tag === "pick-up icon of a caller") {
            const row = createTemporaryObject(callerComponent, shownWindow.contentItem)
            const button = findChild(row, "answerCallerButton")
            return inked(button, row, row.width - 2, 2)
        }
        if (tag === "answered call in a queue's history") {
            const row = createTemporaryObject(queueHistoryRowComponent, shownWindow.contentItem)
            const icon = firstOf(row, item => item.source !== undefined
                                 && String(item.source).endsWith("call_received.svg"))
            verify(icon !== null)
            return inked(icon, row, 2, 2)
        }
        if (tag === "disabled button text") {
            const button = createTemporaryObject(buttonComponent, holder, { "enabled": false })
            const label = firstOf(button, isText)
            const background = firstOf(button, item => item.border !== undefined)
            return shown(label.color, [background.color], label.opacity)
        }
        fail("no case " + tag)
    }

    function test_readable_data() {
        const rows = []
        for (const theme of [CurrentStyle.Light, CurrentStyle.Dark]) {
            const name = theme === CurrentStyle.Light ? "light " : "dark "
            rows.push({ tag: name + "own message menu button", theme: theme, minimum: 3 })
            rows.push({ tag: name + "held call on a selected row", theme: theme, minimum: 4.5 })
            rows.push({ tag: name + "disabled button text", theme: theme, minimum: 4.5 })
            for (const state of ["", " under the mouse", " held"])
                rows.push({ tag: name + "dial-pad key" + state, theme: theme, minimum: 4.5 })
            rows.push({ tag: name + "link in an own message", theme: theme, minimum: 4.5 })
            rows.push({ tag: name + "link in a colleague's message", theme: theme, minimum: 4.5 })
            rows.push({ tag: name + "take chat icon", theme: theme, minimum: 3 })
            rows.push({ tag: name + "take chat outline", theme: theme, minimum: 3 })
            rows.push({ tag: name + "outlined button on a popup", theme: theme, minimum: 3 })
            // An inactive one may be faint, but keeps the shape of a button.
            rows.push({ tag: name + "outlined button on a popup, disabled", theme: theme, minimum: 1.5 })
            rows.push({ tag: name + "call path notice icon", theme: theme, minimum: 3 })
            for (const mark of ["answer button glyph", "pick-up icon of a caller",
                                "answered call in a queue's history"])
                rows.push({ tag: name + mark, theme: theme, minimum: 3 })
            for (const state of ["", " under the mouse", " held"])
                rows.push({ tag: name + "answer glyph of a call's notification" + state, theme: theme,
                            minimum: 3 })
        }
        return rows
    }

    function test_readable(data) {
        CurrentStyle.type = data.theme
        const seen = drawn(data.tag.replace(/^(light|dark) /, ""))
        const ratio = Contrast.ratio(seen.colour, seen.under)
        verify(ratio >= data.minimum, seen.colour + " on " + seen.under + ": " + ratio.toFixed(2) + ":1")
    }

    // The answer button of a call's notification shows the mouse over it and a press apart.
    function test_notificationAnswerStates() {
        const under = ["", " under the mouse", " held"].map(
            state => String(drawn("answer glyph of a call's notification" + state).under))
        compare(new Set(under).size, 3, under.join(", "))
    }

    // A week-view entry without a title of its own.
    function test_scheduleBoxIsNamed_data() {
        return [
            { tag: "titled", displayName: "Board meeting", profile: { "name": "Busy" },
              shown: "Board meeting" },
            { tag: "by its profile", displayName: "", profile: { "name": "Lunch" }, shown: "Lunch" },
            { tag: "neither", displayName: "", profile: null, shown: "Untitled" }
        ]
    }

    function test_scheduleBoxIsNamed(data) {
        const box = createTemporaryObject(scheduleBoxComponent, holder, { "schedule": {
            "start": new Date(2026, 11, 14, 9), "end": new Date(2026, 11, 14, 11),
            "column": 0, "columns": 1, "conditionType": "", "priority": 0, "color": null,
            "icon": null, "profile": data.profile, "displayName": data.displayName,
            "isRepeatable": false } })
        const name = firstOf(box, item => isText(item) && item.text !== "" && item.text !== "↻")
        verify(name !== null, "no name in the box")
        compare(name.text, data.shown)
        verify(box.Accessible.name.startsWith(data.shown + ", "))
    }

    function scheduleBox(properties, entry) {
        const schedule = {
            "start": new Date(2026, 11, 14, 9), "end": new Date(2026, 11, 14, 11),
            "column": 0, "columns": 1, "conditionType": "", "priority": 0, "color": null,
            "icon": null, "profile": null, "displayName": "Reception", "isRepeatable": false }
        for (const key in entry)
            schedule[key] = entry[key]
        properties.schedule = schedule
        return createTemporaryObject(scheduleBoxComponent, shownWindow.contentItem, properties)
    }

    // The name of a week-view entry on the entry's colour, as the week shows it (a little
    // translucent over the pane), reads at 4.5:1 in both styles: the
    // colours a company gives its schedules, the default ones and the greys between black and
    // white.
    function test_scheduleColours_data() {
        const colours = ["#FF0000", "#990000", "#E25957", "#4BAA50", "#DE8624", "#2E7D32",
                         "#F9A825", "#1565C0", "#C62828", "#303F99", "#2F6FDE", "#00A0A0",
                         "#A0A0FF", "#EA5B0C"]
        for (let grey = 0; grey <= 255; grey += 17)
            colours.push("#" + grey.toString(16).padStart(2, "0").repeat(3))
        const rows = []
        for (const theme of [CurrentStyle.Light, CurrentStyle.Dark]) {
            for (const colour of colours)
                rows.push({ tag: (theme === CurrentStyle.Light ? "light " : "dark ") + colour,
                            theme: theme, colour: colour })
        }
        return rows
    }

    function test_scheduleColours(data) {
        CurrentStyle.type = data.theme
        const box = scheduleBox({}, { "color": { "hex": data.colour } })
        const name = findChild(box, "scheduleName")
        verify(name.visible)
        const pane = Qt.color(String(CurrentStyle.object.module.backgroundColor1))
        const fill = Contrast.over(box.color, pane, box.opacity)
        const ink = Contrast.over(name.color, fill, box.opacity * name.opacity)
        const ratio = Contrast.ratio(ink, fill)
        verify(ratio >= 4.5, name.color + " on " + fill + ": " + ratio.toFixed(2) + ":1")
    }

    // A name breaks between its words only; a word wider than the box cuts the name short to
    // one line with an ellipsis.
    function test_scheduleNameBreaksBetweenWords_data() {
        return [
            { tag: "one long word", name: "Reception", dayWidth: 50, lines: 1, cut: true },
            { tag: "a long word in a short one", name: "Planning day", dayWidth: 44, lines: 1, cut: true },
            { tag: "two words, two lines", name: "Reception desk", dayWidth: 80, lines: 2, cut: false },
            { tag: "room on one line", name: "Board meeting", dayWidth: 160, lines: 1, cut: false }
        ]
    }

    function test_scheduleNameBreaksBetweenWords(data) {
        const box = scheduleBox({ "dayWidth": data.dayWidth }, { "displayName": data.name })
        const names = [findChild(box, "scheduleName"), findChild(box, "scheduleShortName")]
                      .filter(text => text !== null && text.visible)
        compare(names.length, 1, "one name shows")
        const name = names[0]
        waitForRendering(name)
        compare(name.lineCount, data.lines)
        compare(name.truncated, data.cut)
        verify(name.lineCount <= data.name.split(" ").length)
        verify(name.contentWidth <= name.width + 0.5,
               name.contentWidth.toFixed(1) + " wide in " + name.width.toFixed(1))
    }

    // A colleague's long name is cut short with an ellipsis; the message's time stays in view.
    function test_longSenderIsCut() {
        const own = createTemporaryObject(contactComponent, root)
        const sender = createTemporaryObject(contactComponent, root, {
            "name": "Annabel-Margareta Christina Lindqvist-Oxenstierna",
            "surname": "von Hallwyl-Leijonhufvud Mannerheim" })
        const message = createTemporaryObject(messageComponent, holder, {
            "index": 0, "ownUser": own, "listWidth": 360,
            "listItem": { "id": "m2", "contact": sender, "prevMessage": null,
                          "created": new Date(), "content": "Hi", "htmlContent": "Hi",
                          "webImages": null, "webPreviews": null } })
        const name = findChild(message, "messageSender")
        const time = findChild(message, "messageTime")
        verify(name !== null && time !== null)
        waitForRendering(holder)
        verify(name.truncated)
        verify(time.text !== "")
        const timeRight = time.mapToItem(message, time.width, 0).x
        verify(timeRight <= message.width, "the time ends at " + timeRight)
        verify(name.mapToItem(message, name.width, 0).x <= time.mapToItem(message, 0, 0).x)
    }
}
