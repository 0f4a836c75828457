import QtQuick
import QtTest
import Styles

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
            { tag: "dark tab highlight", theme: "dark", path: "tabBar.highlightColor", value: "#777777" },
            { tag: "dark call travel line", theme: "dark", path: "callTravel.lineColor", value: "#292929" },
            { tag: "light circle", theme: "light", path: "circleStat.progressColor1", value: "#000000" },
            { tag: "counter2", theme: "light", path: "counter2.backgroundColor", value: "#303f99" },
            { tag: "dark popup list", theme: "dark", path: "popupListForDarkBackground.buttonStyle.backgroundNormalColor", value: "#3d3d3d" },
            { tag: "light popup list", theme: "light", path: "popupListForLightBackground.buttonStyle.backgroundHoveredColor", value: "#efefef" },
            { tag: "dark check box", theme: "dark", path: "checkBox.textCheckedColor", value: "#ffffff" },
            { tag: "light check box", theme: "light", path: "checkBox.textPressedColor", value: "#3d3d3d" },
            { tag: "dark date picker", theme: "dark", path: "datePicker.itemBackgroundColor2", value: "#525252" },
            { tag: "tray close button", theme: "light", path: "trayNotification.closeButton.iconHoveredColor", value: "#777777" },
            { tag: "dark switcher", theme: "dark", path: "switcher.indicatorIconDisabledColor", value: "#818181" },
            { tag: "notification input", theme: "light", path: "notificationInput.input.placeholderTextColor", value: "#6e6e6e" },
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
            { tag: "date picker input", theme: "light", a: "datePicker.input", b: "defaultSingleLineInput", same: true }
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
        dark.button3.iconNormalColor = "#123456"
        verify(String(dark.button2.iconNormalColor) !== "#123456")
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
}
