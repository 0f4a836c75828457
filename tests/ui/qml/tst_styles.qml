import QtQuick
import QtTest
import Styles
import "Contrast.js" as Contrast

TestCase {
    name: "Styles"

    readonly property QtObject light: CurrentStyle.__lightStyle
    readonly property QtObject dark: CurrentStyle.__darkStyle

    function cleanup() {
        CurrentStyle.type = CurrentStyle.Light
    }

    function test_typeSelectsTheme() {
        compare(ZOVApplication.currentStyleIndex, 0)
        verify(CurrentStyle.object === light)
        CurrentStyle.type = CurrentStyle.Dark
        verify(CurrentStyle.object === dark)
        CurrentStyle.type = 2
        compare(CurrentStyle.object, null)
        CurrentStyle.type = CurrentStyle.Light
        verify(CurrentStyle.object === light)
    }

    // A binding to CurrentStyle.object follows a switch at once, without rebuilding anything.
    function test_bindingsFollowSwitch() {
        const probe = createTemporaryQmlObject(
                        "import QtQuick; import Styles; Rectangle { color: CurrentStyle.object.module.backgroundColor1 }",
                        this)
        compare(String(probe.color), "#ffffff")
        CurrentStyle.type = CurrentStyle.Dark
        compare(String(probe.color), "#333333")
        CurrentStyle.type = CurrentStyle.Light
        compare(String(probe.color), "#ffffff")
    }

    function test_values_data() {
        return [
            { tag: "light main", theme: "light", path: "branding.mainColor", value: "#000000" },
            { tag: "dark main", theme: "dark", path: "branding.mainColor", value: "#222222" },
            { tag: "light auth background", theme: "light", path: "branding.authBackgroundColor", value: "#e1d9d3" },
            { tag: "light logo", theme: "light", path: "branding.authFormLogoImage", value: "/images/Logo.png" },
            { tag: "dark logo", theme: "dark", path: "branding.authFormLogoImage", value: "/images/LogoDark.png" },
            { tag: "basics warning", theme: "dark", path: "basics.warningColor", value: "#e25957" },
            { tag: "basics today", theme: "light", path: "basics.todayColor", value: "#de8624" },
            { tag: "light default button", theme: "light", path: "defaultButtonStyle.backgroundNormalColor", value: "#000000" },
            { tag: "dark default button", theme: "dark", path: "defaultButtonStyle.backgroundNormalColor", value: "#414141" },
            { tag: "dark default button checked", theme: "dark", path: "defaultButtonStyle.backgroundPressedColor", value: "#b7b7b7" },
            { tag: "light button2 checked", theme: "light", path: "button2.backgroundCheckedColor", value: "#dadada" },
            { tag: "dark button2 text", theme: "dark", path: "button2.textNormalColor", value: "#ffffff" },
            { tag: "light tab highlight", theme: "light", path: "tabBar.highlightColor", value: "#000000" },
            { tag: "dark tab highlight", theme: "dark", path: "tabBar.highlightColor", value: "#b7b7b7" },
            { tag: "dark call travel line", theme: "dark", path: "callTravel.lineColor", value: "#777777" },
            { tag: "light circle", theme: "light", path: "circleStat.progressColor1", value: "#000000" },
            { tag: "counter2", theme: "light", path: "counter2.backgroundColor", value: "#303f99" },
            { tag: "dark popup list", theme: "dark", path: "popupListForDarkBackground.buttonStyle.backgroundNormalColor", value: "#3d3d3d" },
            { tag: "light popup list", theme: "light", path: "popupListForLightBackground.buttonStyle.backgroundHoveredColor", value: "#efefef" },
            { tag: "dark check box", theme: "dark", path: "checkBox.textCheckedColor", value: "#ffffff" },
            { tag: "light check box", theme: "light", path: "checkBox.textPressedColor", value: "#3d3d3d" },
            { tag: "dark date picker", theme: "dark", path: "datePicker.itemBackgroundColor2", value: "#3d3d3d" },
            { tag: "tray close button", theme: "light", path: "trayNotification.closeButton.iconHoveredColor", value: "#6b6b6b" },
            { tag: "dark switcher", theme: "dark", path: "switcher.indicatorIconDisabledColor", value: "#818181" },
            { tag: "notification input", theme: "light", path: "notificationInput.input.placeholderTextColor", value: "#5e5e5e" },
            { tag: "dark message input", theme: "dark", path: "messageInput.button.iconNormalColor", value: "#777777" },
            { tag: "dark dropdown text", theme: "dark", path: "dropdownForDarkBackground.inputStyle.textColor", value: "#ffffff" }
        ]
    }

    function test_values(data) {
        let value = data.theme === "light" ? light : dark
        for (const part of data.path.split("."))
            value = value[part]
        compare(String(value), data.value)
    }

    // Members named as the same object share one instance.
    function test_sharedObjects_data() {
        return [
            { tag: "light button3", theme: "light", a: "button3", b: "button2", same: true },
            { tag: "dark button3", theme: "dark", a: "button3", b: "button2", same: false },
            { tag: "sms", theme: "dark", a: "smsMessage", b: "chatMessage", same: true },
            { tag: "drag handle", theme: "light", a: "dragHandle", b: "splitterHandle", same: true },
            { tag: "message input", theme: "light", a: "messageInput.button", b: "toolButton5", same: true },
            { tag: "dark header buttons", theme: "dark", a: "module.headerButtonStyle", b: "defaultToolButton", same: true },
            { tag: "dark popup lists", theme: "dark", a: "popupListForDarkBackground.buttonStyle", b: "popupListForLightBackground.buttonStyle", same: true },
            { tag: "light popup lists", theme: "light", a: "popupListForDarkBackground.buttonStyle", b: "popupListForLightBackground.buttonStyle", same: false },
            { tag: "date picker input", theme: "light", a: "datePicker.input", b: "defaultSingleLineInput", same: true },
            { tag: "light primary button", theme: "light", a: "primaryButton", b: "defaultButtonStyle", same: true },
            { tag: "dark primary button", theme: "dark", a: "primaryButton", b: "defaultButtonStyle", same: false },
            { tag: "light secondary button", theme: "light", a: "secondaryButton", b: "button4", same: true },
            { tag: "dark secondary button", theme: "dark", a: "secondaryButton", b: "button4", same: true }
        ]
    }

    function test_sharedObjects(data) {
        const theme = data.theme === "light" ? light : dark
        const member = path => path.split(".").reduce((object, part) => object[part], theme)
        compare(member(data.a) === member(data.b), data.same)
    }

    function test_changeThroughSharedMember() {
        const before = String(light.button2.iconNormalColor)
        light.button3.iconNormalColor = "#123456"
        compare(String(light.button2.iconNormalColor), "#123456")
        light.button2.iconNormalColor = before
        const darkBefore = String(dark.button3.iconNormalColor)
        dark.button3.iconNormalColor = "#123456"
        verify(String(dark.button2.iconNormalColor) !== "#123456")
        dark.button3.iconNormalColor = darkBefore
    }

    function test_checkedIsPressed() {
        const style = dark.switcher
        const before = String(style.backgroundPressedColor)
        style.backgroundCheckedColor = "#010203"
        compare(String(style.backgroundPressedColor), "#010203")
        style.backgroundPressedColor = before
    }

    function test_basicsAreReadOnly() {
        let refused = 0
        try {
            light.basics.errorColor = "#000000"
        } catch (e) {
            ++refused
        }
        try {
            light.basics = null
        } catch (e) {
            ++refused
        }
        compare(refused, 2)
        compare(String(light.basics.errorColor), "#e25957")
    }

    // The light branding's colours are bound, so a change of the secondary colour's sources
    // reaches every member bound to the main colour.
    function test_mainColorBindings() {
        compare(String(light.callTravel.iconBackgroundColor), String(light.secondaryColor))
        const before = String(dark.branding.mainColor)
        dark.branding.mainColor = "#445566"
        compare(String(dark.circleStat.progressColor1), "#ffffff")
        compare(String(dark.branding.authBackgroundColor), "#445566")
        dark.branding.mainColor = before
    }

    function colourAt(theme, path) {
        return Qt.color(String(path.split(".").reduce((object, part) => object[part], theme)))
    }

    // What shows through layers named top first ("a > b": a drawn over b): each one's alpha
    // blends it over what lies under it.
    function surface(theme, layers) {
        const names = layers.split(">").map(name => name.trim())
        let under = colourAt(theme, names[names.length - 1])
        for (let i = names.length - 2; i >= 0; --i)
            under = Contrast.over(colourAt(theme, names[i]), under)
        return under
    }

    // The surfaces that buttons stand on: the page, a pane and the raised popups.
    readonly property var buttonSurfaces: ["module.backgroundColor1", "module.backgroundColor2",
                                           "popupForLightBackground.backgroundColor",
                                           "popupForDarkBackground.backgroundColor"]
    // The primary look, the secondary beside it (Back, Cancel) and the secondary of its own.
    readonly property var formButtons: ["primaryButton", "secondaryButton", "button2", "button3"]

    // Every colour drawn for reading or for finding a control, with the surfaces it is drawn on:
    // text needs 4.5:1 and icons, control borders and state marks 3:1 (WCAG 2.1 AA), in both
    // styles. A control's inactive state needs no contrast of its own, but it must not stand out
    // more than the active one (checked below). A new pair of colours on screen joins this table.
    function test_contrast_data() {
        const text = 4.5, graphic = 3
        const panes = ["module.backgroundColor1", "module.backgroundColor2", "module.backgroundColor3"]
        const rows = []
        const add = (what, colour, under, minimum) => {
            for (const theme of ["light", "dark"])
                rows.push({ tag: theme + " " + what + " on " + under, theme: theme,
                            colour: colour, under: under, minimum: minimum })
        }
        // A button's text and icon in each active state, on its own background over `pane`.
        const button = (style, pane, withText) => {
            for (const state of ["Normal", "Hovered", "Pressed"]) {
                const under = style + ".background" + state + "Color > " + pane
                add(style + " icon " + state, style + ".icon" + state + "Color", under, graphic)
                if (withText)
                    add(style + " text " + state, style + ".text" + state + "Color", under, text)
            }
        }

        for (const pane of panes) {
            add("text", "module.defaultTextColor", pane, text)
            add("icon", "module.defaultIconColor", pane, graphic)
            add("label", "label.textNormalColor", pane, text)
            add("list text", "listDelegate.textNormalColor", "listDelegate.backgroundNormalColor > " + pane, text)
            add("list icon", "listDelegate.iconNormalColor", "listDelegate.backgroundNormalColor > " + pane, graphic)
            button("toolButton5", pane, false)
        }
        for (const pane of ["module.backgroundColor1", "module.backgroundColor2"]) {
            add("error", "label.textErrorColor", pane, text)
            add("link", "label.textLinkColor", pane, text)
        }
        add("header text", "module.headerTextColor", "module.headerBackgroundColor", text)
        add("header text", "module.headerTextColor", "module.backgroundColor1", text)
        add("text", "module.defaultTextColor", "module.headerBackgroundColor", text)
        button("module.headerButtonStyle", "module.headerBackgroundColor", false)
        button("module.headerButtonStyle", "module.backgroundColor1", false)
        add("list text hovered", "listDelegate.textHoveredColor", "listDelegate.backgroundHoveredColor > module.backgroundColor1", text)
        add("list text pressed", "listDelegate.textPressedColor", "listDelegate.backgroundPressedColor > module.backgroundColor1", text)
        add("list section", "listSection.textColor", "module.backgroundColor1", text)

        // Buttons.
        button("defaultButtonStyle", "module.backgroundColor1", true)
        button("button2", "module.backgroundColor1", true)
        button("button3", "module.backgroundColor1", true)
        button("button4", "module.backgroundColor1", true)
        button("button5", "module.backgroundColor1", true)
        button("defaultToolButton", "module.backgroundColor1", false)
        button("toolButton2", "module.backgroundColor1", false)
        button("toolButton4", "module.backgroundColor1", true)
        // The buttons of forms and questions on the other surfaces they stand on: a pane and the
        // raised popups (member pickers, the dial pad, the AI summary, the Handle Call form).
        for (const surface of buttonSurfaces.slice(1)) {
            for (const style of formButtons)
                button(style, surface, true)
        }
        // The outlined secondary buttons: an active one's outline is its boundary, on the page,
        // the panes and the popups alike.
        for (const surface of buttonSurfaces) {
            for (const style of ["button2", "button3"]) {
                for (const state of ["Normal", "Hovered", "Pressed"])
                    add(style + " border " + state, style + ".border" + state + "Color", surface, graphic)
            }
        }
        // Outlined buttons keep their outline in every active state, on the panes and the side
        // menu they stand on: without it a hovered one read as disabled.
        for (const pane of ["module.backgroundColor1", "sideMenu.backgroundColor",
                            "popupForLightBackground.backgroundColor"]) {
            for (const state of ["Normal", "Hovered", "Pressed"])
                add("button5 border " + state, "button5.border" + state + "Color", pane, graphic)
        }
        // Segmented choices: the chosen one is told from the others by more than a shade.
        button("segmentButton", "module.backgroundColor1", true)
        add("chosen segment against the others", "segmentButton.backgroundCheckedColor",
            "segmentButton.backgroundNormalColor > module.backgroundColor1", graphic)
        // Sliders read forwards: the filled part stands out from the pane and from the empty part.
        add("slider fill", "slider.progressColor", "module.backgroundColor1", graphic)
        add("slider fill against the track", "slider.progressColor", "slider.backgroundColor", graphic)
        // A track at its start is all empty: the empty part shows on the panes a player lies on.
        for (const pane of ["module.backgroundColor1", "module.backgroundColor2"])
            add("slider track", "slider.backgroundColor", pane, graphic)

        // Check boxes, radio buttons and switches: the mark, the box around it and the text.
        add("check box text", "checkBox.textNormalColor", "module.backgroundColor1", text)
        add("check box text checked", "checkBox.textCheckedColor", "module.backgroundColor1", text)
        add("check box border", "checkBox.indicatorBorderNormalColor", "module.backgroundColor1", graphic)
        add("check box ticked", "checkBox.indicatorBackgroundCheckedColor", "module.backgroundColor1", graphic)
        add("check box tick", "checkBox.indicatorIconNormalColor", "checkBox.indicatorBackgroundCheckedColor > module.backgroundColor1", graphic)
        add("radio text", "radioButton.textNormalColor", "module.backgroundColor1", text)
        add("radio text checked", "radioButton.textCheckedColor", "module.backgroundColor1", text)
        add("radio border", "radioButton.indicatorBorderNormalColor", "module.backgroundColor1", graphic)
        add("radio border checked", "radioButton.indicatorBorderCheckedColor", "module.backgroundColor1", graphic)
        add("radio dot", "radioButton.indicatorIconNormalColor", "radioButton.indicatorBackgroundCheckedColor > module.backgroundColor1", graphic)
        add("switch track", "switcher.backgroundNormalColor", "module.backgroundColor1", graphic)
        add("switch track on", "switcher.backgroundCheckedColor", "module.backgroundColor1", graphic)
        add("switch knob", "switcher.indicatorIconNormalColor", "switcher.backgroundNormalColor", graphic)
        add("switch knob on", "switcher.indicatorIconNormalColor", "switcher.backgroundCheckedColor", graphic)
        // On and off tell apart by more than a shift of the knob.
        add("switch on against off", "switcher.backgroundCheckedColor", "switcher.backgroundNormalColor", graphic)

        // Inputs and drop-downs.
        add("input text", "defaultSingleLineInput.textColor", "defaultSingleLineInput.backgroundColor > module.backgroundColor1", text)
        add("input placeholder", "defaultSingleLineInput.placeholderTextColor", "defaultSingleLineInput.backgroundColor > module.backgroundColor1", text)
        add("input line", "defaultSingleLineInput.headlightLineNormalColor", "module.backgroundColor1", graphic)
        add("input line focused", "defaultSingleLineInput.headlightLineActiveColor", "module.backgroundColor1", graphic)
        add("text area text", "defaultMultiLineInput.textColor", "defaultMultiLineInput.backgroundColor > module.backgroundColor1", text)
        add("text area placeholder", "defaultMultiLineInput.placeholderTextColor", "defaultMultiLineInput.backgroundColor > module.backgroundColor1", text)
        // A note field drawn as a box, on the panes a form lies on: its outline shows.
        for (const pane of ["module.backgroundColor1", "module.backgroundColor2",
                            "popupForLightBackground.backgroundColor"])
            add("text area box", "defaultMultiLineInput.borderColor", pane, graphic)
        // A form popped up over the panes (Handle Call): its title.
        add("text", "module.defaultTextColor", "popupForLightBackground.backgroundColor", text)
        add("text area text", "defaultMultiLineInput.textColor", "defaultMultiLineInput.backgroundColor > module.backgroundColor2", text)
        add("text area placeholder", "defaultMultiLineInput.placeholderTextColor", "defaultMultiLineInput.backgroundColor > module.backgroundColor2", text)
        add("drop indicator", "dropIndicator.iconNormalColor", "module.backgroundColor1", graphic)
        add("dark drop-down text", "dropdownForDarkBackground.inputStyle.textColor", "messageInput.backgroundColor", text)
        for (const list of ["popupListForLightBackground", "popupListForDarkBackground"])
            button(list + ".buttonStyle", list + ".popupStyle.backgroundColor", true)
        add("selected text", "textSelection.lightSelectedTextColor", "textSelection.lightSelectionBackgroundColor", text)
        add("selected text", "textSelection.darkSelectedTextColor", "textSelection.darkSelectionBackgroundColor", text)

        // Search bars, message input, player.
        add("main search text", "mainSearchBar.textColor", "mainSearchBar.backgroundColor", text)
        add("search text", "searchBar.textColor", "searchBar.backgroundColor", text)
        add("search icon", "searchBar.iconColor", "searchBar.backgroundColor", graphic)
        add("message input text", "messageInput.textColor", "messageInput.backgroundColor", text)
        add("message input button", "messageInput.button.iconNormalColor", "messageInput.backgroundColor", graphic)
        add("player text", "mediaPlayer.textColor", "mediaPlayer.backgroundColor", text)

        // Chat and SMS bubbles.
        add("own message", "chatMessage.ownTextColor", "chatMessage.ownBackgroundColor", text)
        add("own message name", "chatMessage.ownNameTextColor", "chatMessage.ownBackgroundColor", text)
        add("own message time", "chatMessage.ownTimeTextColor", "chatMessage.ownBackgroundColor", text)
        add("message", "chatMessage.userTextColor", "chatMessage.userBackgroundColor", text)
        add("message name", "chatMessage.userNameTextColor", "chatMessage.userBackgroundColor", text)
        add("message time", "chatMessage.userTimeTextColor", "chatMessage.userBackgroundColor", text)
        add("message footer", "chatMessage.footerTextColor", "module.backgroundColor1", text)
        add("message header", "chatMessage.headerTextColor", "module.backgroundColor1", text)
        add("own message action", "chatMessage.ownButtonStyle.iconNormalColor", "chatMessage.ownBackgroundColor", graphic)
        add("message action", "chatMessage.userButtonStyle.iconNormalColor", "chatMessage.userBackgroundColor", graphic)
        add("own message link", "chatMessage.ownLinkColor", "chatMessage.ownBackgroundColor", text)
        add("message link", "chatMessage.userLinkColor", "chatMessage.userBackgroundColor", text)
        add("notification link", "trayNotification.linkColor", "trayNotification.backgroundColor", text)

        // Calendars: the date picker and the scheduler's week and month views.
        for (const cell of ["datePicker.itemBackgroundColor1", "datePicker.itemBackgroundColor2"]) {
            add("date", "datePicker.itemNormalTextColor", cell, text)
            add("today", "datePicker.itemTodayTextColor", cell, text)
        }
        add("selected date", "datePicker.itemSelectedTextColor", "datePicker.itemBackgroundSelectedColor", text)
        for (const cell of ["scheduler.backgroundNormal1Color", "scheduler.backgroundNormal2Color"]) {
            add("scheduler text", "scheduler.text1Color", cell, text)
            add("scheduler hours", "scheduler.text2Color", cell, text)
        }
        add("scheduler today", "scheduler.text1Color", "scheduler.selectionColor", text)
        add("scheduler today in week", "module.defaultTextColor", "scheduler.selectionColor", text)

        // Side menu, tabs, call path, statistics, counters and the desktop notifications.
        add("side menu text", "sideMenu.textColor", "sideMenu.backgroundColor", text)
        button("sideMenu.button", "sideMenu.backgroundColor", true)
        add("tab highlight", "tabBar.highlightColor", "module.backgroundColor1", graphic)
        add("call path text", "callTravel.textColor", "module.backgroundColor1", text)
        add("call path icon", "callTravel.iconColor", "callTravel.iconBackgroundColor", graphic)
        add("call path step", "callTravel.iconBackgroundColor", "module.backgroundColor1", graphic)
        // A step's notice, and the warning colour as text, on the page and the panes.
        for (const pane of ["module.backgroundColor1", "module.backgroundColor2"])
            add("warning", "label.textWarningColor", pane, text)
        add("statistic value", "circleStat.valueTextColor", "module.backgroundColor1", text)
        add("statistic legend", "circleStat.legendTextColor", "module.backgroundColor1", text)
        add("statistic arc", "circleStat.progressColor1", "circleStat.progressBackgroundColor", graphic)
        add("statistic warning arc", "circleStat.progressWarningColor", "circleStat.progressBackgroundColor", graphic)
        // A ring's empty track shows, so that its share can be judged.
        for (const pane of ["module.backgroundColor1", "module.backgroundColor2"])
            add("statistic track", "circleStat.progressBackgroundColor", pane, graphic)
        for (const counter of ["defaultCounter", "counter2", "counter3", "counter4"])
            add(counter, counter + ".textColor", counter + ".backgroundColor", text)
        add("notification text", "trayNotification.textColor", "trayNotification.backgroundColor", text)
        add("notification icon", "trayNotification.iconColor", "trayNotification.iconBackgroundColor", graphic)
        for (const state of ["Normal", "Hovered", "Pressed"])
            add("notification button " + state, "trayNotification.button.text" + state + "Color",
                "trayNotification.button.background" + state + "Color > trayNotification.backgroundColor", text)
        button("trayNotification.closeButton", "trayNotification.backgroundColor", false)
        add("notification input text", "notificationInput.input.textColor", "notificationInput.backgroundColor", text)
        add("notification input placeholder", "notificationInput.input.placeholderTextColor", "notificationInput.backgroundColor", text)

        // The green marks (answered calls, a caller's pick-up, a working integration) on the
        // page and the panes.
        for (const pane of ["module.backgroundColor1", "module.backgroundColor2"]) {
            for (const green of ["basics.answerColor", "basics.successColor"])
                add("green mark", green, pane, graphic)
        }

        // Text on the status colours: a ringing or busy line's cell in the operator's contacts.
        for (const status of ["basics.incomingColor", "basics.hangupColor", "basics.errorColor",
                              "basics.favoriteColor", "basics.successColor", "basics.answerColor"])
            add("status text", "basics.textOnStatusColor", status, text)
        return rows
    }

    function test_contrast(data) {
        const theme = data.theme === "light" ? light : dark
        const ratio = Contrast.ratio(surface(theme, data.colour), surface(theme, data.under))
        verify(ratio >= data.minimum, data.colour + " on " + data.under + ": " + ratio.toFixed(2) + ":1")
    }

    // A popup lifts off the pane it opens over, in both styles: its outline shows on the pane,
    // and where it meets the pane its body or its shadow differs from the pane.
    function test_popupLiftsOff_data() {
        const rows = []
        for (const theme of ["light", "dark"]) {
            for (const popup of ["popupForLightBackground", "popupForDarkBackground"]) {
                for (const pane of ["module.backgroundColor1", "module.backgroundColor2"])
                    rows.push({ tag: theme + " " + popup + " on " + pane, theme: theme, popup: popup, pane: pane })
            }
        }
        return rows
    }

    function test_popupLiftsOff(data) {
        const theme = data.theme === "light" ? light : dark
        const pane = surface(theme, data.pane)
        const outline = Contrast.ratio(colourAt(theme, data.popup + ".borderColor"), pane)
        verify(outline >= 1.5, "outline " + outline.toFixed(2) + ":1")
        // Next to the body all the shadow's rings lie over each other.
        const background = createTemporaryQmlObject(
                             "import QtQuick; import \"qrc:/ui/Components\"; PopupBackground {}", this)
        const ring = colourAt(theme, data.popup + ".shadowColor")
        const depth = 1 - Math.pow(1 - ring.a, background.shadowSize)
        const shade = Contrast.over(Qt.rgba(ring.r, ring.g, ring.b, depth), pane)
        const body = Contrast.ratio(colourAt(theme, data.popup + ".backgroundColor"), pane)
        const lift = Math.max(body, Contrast.ratio(shade, pane))
        verify(lift >= 1.2, "body " + body.toFixed(2) + ":1, shadow "
               + Contrast.ratio(shade, pane).toFixed(2) + ":1")
    }

    // How far a button's body stands out from a surface it stands on: its fill, and its outline.
    function bodyContrast(theme, style, on, state) {
        const under = surface(theme, on)
        const drawn = state === undefined ? "Normal" : state
        return {
            fill: Contrast.ratio(surface(theme, style + ".background" + drawn + "Color > " + on), under),
            outline: Contrast.ratio(surface(theme, style + ".border" + drawn + "Color > " + on), under)
        }
    }

    // A filled button reads as a button on every surface it stands on, in both styles, by its
    // fill or, where the fill is near the surface's own shade, by its outline (as a popup lifts
    // off its pane: a fill 1.2:1, an outline 1.5:1); and the primary one stands out more than
    // the secondary ones. The dark popups' buttons read as loose text (#414141 on #3D3D3D), and
    // Save looked like Sort members.
    function test_buttonsShow_data() {
        const rows = []
        for (const theme of ["light", "dark"]) {
            for (const on of buttonSurfaces)
                rows.push({ tag: theme + " on " + on, theme: theme, on: on })
        }
        return rows
    }

    function test_buttonsShow(data) {
        const theme = data.theme === "light" ? light : dark
        const primary = bodyContrast(theme, "primaryButton", data.on)
        for (const style of ["primaryButton", "button2", "button3"]) {
            const body = bodyContrast(theme, style, data.on)
            const shown = style + ": fill " + body.fill.toFixed(2) + ":1, outline " + body.outline.toFixed(2) + ":1"
            verify(body.fill >= 1.2 || body.outline >= 1.5, shown)
            // An inactive one may be faint, but keeps the shape of a button.
            const inactive = bodyContrast(theme, style, data.on, "Disabled")
            verify(inactive.fill >= 1.2 || inactive.outline >= 1.5, style + " disabled: fill "
                   + inactive.fill.toFixed(2) + ":1, outline " + inactive.outline.toFixed(2) + ":1")
            if (style !== "primaryButton")
                verify(primary.fill > Math.max(body.fill, body.outline),
                       shown + " against the primary's fill " + primary.fill.toFixed(2) + ":1")
        }
    }

    // An inactive button stands out less from its pane than the active one.
    function test_disabledIsQuieter_data() {
        const rows = []
        for (const theme of ["light", "dark"]) {
            for (const style of ["defaultButtonStyle", "primaryButton", "button2", "button3", "button5", "toolButton4"])
                rows.push({ tag: theme + " " + style, theme: theme, style: style })
        }
        return rows
    }

    function test_disabledIsQuieter(data) {
        const theme = data.theme === "light" ? light : dark
        const pane = "module.backgroundColor1"
        const against = state => Contrast.ratio(surface(theme, data.style + ".background" + state + "Color > " + pane),
                                          surface(theme, pane))
        verify(against("Disabled") <= against("Normal"),
               "disabled " + against("Disabled").toFixed(2) + " against normal " + against("Normal").toFixed(2))
    }
}
