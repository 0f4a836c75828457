import QtQuick
import QtTest
import Styles
import ui.ModuleSpecificComponents.Profiles as Profiles
import "qrc:/ui/ModuleSpecificComponents/Profiles/Durations.js" as Durations
import "qrc:/ui/ModuleSpecificComponents/Contacts/Utility.js" as Utility
import "Contrast.js" as Contrast

// The presence-profile picker's time proposals at fixed moments, and the contact screens'
// initials and profile times.
TestCase {
    name: "ProfileDurations"
    // The editors are made in the case. Under a hidden case, Qt 6.4 crashes destroying an
    // editor whose Custom is open (a layout shown under a hidden parent), as a failed check
    // leaves it, and the run ends there.
    visible: true

    Component {
        id: editorComponent

        Profiles.Editor {
            width: 240
            checkedProfile: ({ name: "Away", isNewTemplateProfile: false, profileTypeId: "" })
        }
    }

    function cleanup() {
        CurrentStyle.type = CurrentStyle.Light
    }

    function texts(list) {
        return list.map(entry => entry.text)
    }

    function ends(list) {
        return list.map(entry => entry.end ? Qt.formatDateTime(entry.end, "yyyy-MM-dd hh:mm") : "")
    }

    function test_proposals_data() {
        return [
            { tag: "plain profile", profile: { isNewTemplateProfile: false, profileTypeId: "" },
              now: new Date(2026, 11, 14, 10, 0),
              texts: ["Always", "15 Minutes", "30 Minutes", "1 Hour"],
              ends: ["", "2026-12-14 10:15", "2026-12-14 10:30", "2026-12-14 11:00"] },
            { tag: "office day at 10:00", profile: { isNewTemplateProfile: true, profileTypeId: "1" },
              now: new Date(2026, 11, 14, 10, 0),
              texts: ["Always", "1 Hour", "Until 17:00"],
              ends: ["", "2026-12-14 11:00", "2026-12-14 17:00"] },
            { tag: "office day at 16:45", profile: { isNewTemplateProfile: true, profileTypeId: "1" },
              now: new Date(2026, 11, 14, 16, 45),
              texts: ["Always", "1 Hour", "Until 18:00"],
              ends: ["", "2026-12-14 17:45", "2026-12-14 18:00"] },
            { tag: "office day at 16:30 exactly", profile: { isNewTemplateProfile: true, profileTypeId: "1" },
              now: new Date(2026, 11, 14, 16, 30),
              texts: ["Always", "1 Hour", "Until 17:00"],
              ends: ["", "2026-12-14 17:30", "2026-12-14 17:00"] },
            { tag: "meeting", profile: { isNewTemplateProfile: true, profileTypeId: "2" },
              now: new Date(2026, 11, 14, 9, 10),
              texts: ["Always", "1 Hour", "Until 10:30"],
              ends: ["", "2026-12-14 10:10", "2026-12-14 10:30"] },
            { tag: "lunch after 12:30", profile: { isNewTemplateProfile: true, profileTypeId: "4" },
              now: new Date(2026, 11, 14, 12, 40),
              texts: ["Always", "1 Hour", "Until 14:00"],
              ends: ["", "2026-12-14 13:40", "2026-12-14 14:00"] },
            { tag: "evening: until tomorrow", profile: { isNewTemplateProfile: true, profileTypeId: "5" },
              now: new Date(2026, 11, 31, 18, 0),
              texts: ["Always", "16 Hours", "Until tomorrow 08:00"],
              ends: ["", "2027-01-01 10:00", "2027-01-01 08:00"] },
            { tag: "a week away", profile: { isNewTemplateProfile: true, profileTypeId: "6" },
              now: new Date(2026, 11, 14, 18, 0),
              texts: ["Always", "16 Hours", "Until 21/12 08:00"],
              ends: ["", "2026-12-15 10:00", "2026-12-21 08:00"] },
            { tag: "unknown template", profile: { isNewTemplateProfile: true, profileTypeId: "9" },
              now: new Date(2026, 11, 14, 18, 0), texts: ["Always"], ends: [""] },
        ]
    }
    function test_proposals(data) {
        const list = Durations.proposals(data.profile, data.now)
        compare(texts(list), data.texts)
        compare(ends(list), data.ends)
    }

    // The choices read as buttons wherever the editor sits (the side menu and the profile
    // drop-down), in both styles: their fill or outline stands out from the pane by 3:1.
    function test_choicesAreButtons_data() {
        const rows = []
        for (const theme of ["light", "dark"]) {
            for (const pane of ["sideMenu", "popupForLightBackground"])
                rows.push({ tag: theme + " on " + pane, theme: theme, pane: pane })
        }
        return rows
    }
    function test_choicesAreButtons(data) {
        CurrentStyle.type = data.theme === "light" ? CurrentStyle.Light : CurrentStyle.Dark
        const editor = createTemporaryObject(editorComponent, this)
        const pane = Contrast.over(CurrentStyle.object[data.pane].backgroundColor, Qt.rgba(0, 0, 0, 1))
        for (const name of ["proposal_0", "proposal_1", "customDuration"]) {
            const button = findChild(editor, name)
            verify(button, name)
            const frame = button.children[0]
            const fill = Contrast.ratio(Contrast.over(frame.color, pane), pane)
            const outline = frame.border.width > 0 ? Contrast.ratio(Contrast.over(frame.border.color, pane), pane) : 1
            verify(Math.max(fill, outline) >= 3, name + ": fill " + fill.toFixed(2) + ":1, outline "
                   + outline.toFixed(2) + ":1")
        }
    }

    // The chosen choice (Custom, open) carries a check that reads on its body, in both styles;
    // its shade alone was too near the others' to tell.
    function test_chosenIsMarked_data() {
        return [{ tag: "light", theme: CurrentStyle.Light }, { tag: "dark", theme: CurrentStyle.Dark }]
    }
    function test_chosenIsMarked(data) {
        CurrentStyle.type = data.theme
        const editor = createTemporaryObject(editorComponent, this)
        const custom = findChild(editor, "customDuration")
        const marks = button => {
            const found = []
            const walk = item => {
                if (item.iconSize !== undefined && item.source !== undefined
                        && String(item.source).endsWith("done.svg"))
                    found.push(item)
                for (let i = 0; i < item.children.length; ++i)
                    walk(item.children[i])
            }
            walk(button)
            return found
        }
        compare(marks(custom).length, 0)
        editor.customOpen = true
        compare(marks(custom).length, 1)
        compare(marks(findChild(editor, "proposal_0")).length, 0)
        const pane = Contrast.over(CurrentStyle.object.sideMenu.backgroundColor, Qt.rgba(0, 0, 0, 1))
        const body = Contrast.over(custom.children[0].color, pane)
        const ratio = Contrast.ratio(Contrast.over(marks(custom)[0].color, body), body)
        verify(ratio >= 3, marks(custom)[0].color + " on " + body + ": " + ratio.toFixed(2) + ":1")
    }

    function test_durationText() {
        compare(Durations.durationText(45), "45 Minutes")
        compare(Durations.durationText(60), "1 Hour")
        compare(Durations.durationText(90), "1 Hour 30 Minutes")
        compare(Durations.durationText(960), "16 Hours")
    }

    // A custom end must lie in the future; it starts at a whole minute.
    function test_customEnd() {
        const now = new Date(2026, 11, 14, 10, 0, 30)
        compare(Durations.customEnd(new Date(2026, 11, 14), 10, 0, now), null)
        compare(Durations.customEnd(new Date(2026, 11, 13), 23, 59, now), null)
        compare(Durations.customEnd(new Date(NaN), 11, 0, now), null)
        const end = Durations.customEnd(new Date(2026, 11, 14), 10, 1, now)
        compare(Qt.formatDateTime(end, "yyyy-MM-dd hh:mm:ss.zzz"), "2026-12-14 10:01:00.000")
    }

    function test_initials_data() {
        return [
            { tag: "two words", text: "anna berg", initials: "AB" },
            { tag: "three words", text: "Ola van Holm", initials: "OV" },
            { tag: "one word", text: "ola", initials: "O" },
            { tag: "blanks only", text: "  ", initials: "?" },
            { tag: "empty", text: "", initials: "?" },
        ]
    }
    function test_initials(data) {
        compare(Utility.getInitials(data.text), data.initials)
    }

    function test_pastelColour() {
        const first = Utility.getRandomPastelColor("k1")
        compare(Utility.getRandomPastelColor("k1"), first)
        verify(/^#[0-9a-f]{6}$/.test(first))
        const red = parseInt(first.substr(1, 2), 16)
        const blue = parseInt(first.substr(5, 2), 16)
        verify(red >= 180 && red <= 235)
        verify(blue >= 180 && blue <= 215)
    }

    // The contacts list says that a search found nothing when only headers are left.
    function test_matchesNothing_data() {
        const header = Utility.folder.HeaderContacts, row = Utility.folder.NonFolder
        return [
            { tag: "headers only", search: "zq", types: [2, header], nothing: true },
            { tag: "no rows (one flat list)", search: "zq", types: [], nothing: true },
            { tag: "a contact found", search: "ann", types: [2, row, header], nothing: false },
            { tag: "a department with its user", search: "ann", types: [2, Utility.folder.Department, row, header], nothing: false },
            { tag: "no search, only headers", search: "", types: [2, header], nothing: false },
        ]
    }
    function test_matchesNothing(data) {
        compare(Utility.matchesNothing(data.search, data.types), data.nothing)
    }

    function test_profileTime() {
        const now = new Date(2026, 11, 14, 10, 0)
        compare(Utility.profileTime(new Date(2026, 11, 14, 17, 5), now), "17:05")
        compare(Utility.profileTime(new Date(2026, 11, 15, 8, 0), now), "15 Dec 08:00")
        compare(Utility.profileTime(null, now), "")
    }
}
