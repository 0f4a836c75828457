import QtQuick
import "Components"

// The dark theme: light text on charcoal surfaces; the main colour is a near-black grey.
StyleTemplate {
    id: root

    branding.mainColor: "#222222"

    defaultButtonStyle {
        backgroundNormalColor: "#414141"
        backgroundHoveredColor: "#414141"
        // Pressed and checked read inverted, as in the light style: the dark text needs a light
        // surface (left transparent it all but vanished on the dark panes).
        backgroundPressedColor: "#B7B7B7"
        backgroundDisabledColor: "#D1D1D1"
        iconPressedColor: "#414141"
        textPressedColor: "#414141"
    }
    fullscreenButtonStyle {
        iconNormalColor: "#B7B7B7"
        iconDisabledColor: "#555555"
        textNormalColor: "#B7B7B7"
        textDisabledColor: "#B7B7B7"
    }
    tabBar {
        highlightColor: "#777777"
        lineColor: "#404040"
    }
    button2 {
        backgroundNormalColor: "#414141"
        backgroundHoveredColor: "#B7B7B7"
        backgroundPressedColor: "#B7B7B7"
        backgroundDisabledColor: "#D1D1D1"
        iconPressedColor: "#414141"
        textNormalColor: "#FFFFFF"
        textHoveredColor: "#414141"
        textPressedColor: "#414141"
    }
    button3 {
        backgroundNormalColor: "#3E3E3E"
        backgroundHoveredColor: "#3E3E3E"
        backgroundDisabledColor: "#2B2B2B"
        iconPressedColor: "#3E3E3E"
        iconDisabledColor: "#818181"
        textPressedColor: "#3E3E3E"
    }
    button4 {
        iconNormalColor: "#B7B7B7"
        iconPressedColor: "#B7B7B7"
        iconHoveredColor: "#777777"
        iconDisabledColor: "#333333"
        textNormalColor: "#B7B7B7"
        textHoveredColor: "#777777"
        textPressedColor: "#B7B7B7"
        textDisabledColor: "#333333"
    }
    button5 {
        borderNormalColor: "#444444"
        backgroundPressedColor: "#272727"
        backgroundHoveredColor: "#272727"
        backgroundNormalColor: "#333333"
        textNormalColor: "#FFFFFF"
        textHoveredColor: "#B7B7B7"
        textPressedColor: "#B7B7B7"
        textDisabledColor: "#606060"
    }
    button6 {
        backgroundNormalColor: "#3E3E3E"
        backgroundHoveredColor: "#3E3E3E"
        backgroundDisabledColor: "#606060"
        iconPressedColor: "#3E3E3E"
    }
    defaultToolButton {
        iconPressedColor: "#414141"
        iconDisabledColor: "#929599"
    }
    toolButton2 {
        iconPressedColor: "#3D3D3D"
        iconHoveredColor: "#B7B7B7"
        iconDisabledColor: "#333333"
    }
    toolButton4 {
        backgroundNormalColor: "#404040"
        backgroundPressedColor: "#333333"
        backgroundHoveredColor: "#333333"
        backgroundDisabledColor: "#404040"
        iconNormalColor: "#B7B7B7"
        iconPressedColor: "#FFFFFF"
        iconHoveredColor: "#FFFFFF"
        iconDisabledColor: "#404040"
        textNormalColor: "#B7B7B7"
        textHoveredColor: "#FFFFFF"
        textPressedColor: "#FFFFFF"
        textDisabledColor: "#B7B7B7"
    }
    defaultSingleLineInput {
        textColor: "#FFFFFF"
        headlightLineNormalColor: "#B7B7B7"
        disabledTextColor: "#818181"
    }
    defaultMultiLineInput {
        backgroundColor: "#2D2D2D"
        textColor: "#FFFFFF"
        placeholderTextColor: "#777777"
        headlightLineActiveColor: "#E5E5E5"
        headlightLineNormalColor: "#B7B7B7"
    }
    textSelection {
        lightSelectionBackgroundColor: "#FFFFFF"
        darkSelectionBackgroundColor: "#FFFFFF"
        lightSelectedTextColor: "#3D3D3D"
        darkSelectedTextColor: "#3D3D3D"
    }
    lineStyle.normalColor: "#444444"
    checkBox {
        indicatorBackgroundNormalColor: "transparent"
        indicatorBackgroundCheckedColor: "#292929"
        indicatorIconNormalColor: "#FFFFFF"
        indicatorBorderNormalColor: "#B7B7B7"
        indicatorBorderCheckedColor: "#292929"
        textNormalColor: "#B7B7B7"
        textCheckedColor: "#FFFFFF"
    }
    radioButton {
        indicatorBackgroundNormalColor: "transparent"
        indicatorBackgroundCheckedColor: "#FFFFFF"
        indicatorBackgroundDisabledColor: "transparent"
        indicatorIconNormalColor: "#414141"
        indicatorIconDisabledColor: "#818181"
        indicatorBorderCheckedColor: "#FFFFFF"
        indicatorBorderNormalColor: "#B7B7B7"
        indicatorBorderDisabledColor: "#818181"
        textNormalColor: "#B7B7B7"
        textPressedColor: "#FFFFFF"
        textDisabledColor: "#818181"
    }
    label {
        textNormalColor: "#FFFFFF"
        textDisabledColor: "#818181"
        textWarningColor: "#DE8624"
        textErrorColor: "#E25957"
    }
    listDelegate {
        backgroundNormalColor: "transparent"
        backgroundHoveredColor: "#363636"
        backgroundPressedColor: "#2D2D2D"
        backgroundDisabledColor: "transparent"
        textNormalColor: "#FFFFFF"
        textHoveredColor: "#FFFFFF"
        textPressedColor: "#727272"
        textDisabledColor: "#B7B7B7"
        iconNormalColor: "#FFFFFF"
        iconPressedColor: "#606060"
        iconHoveredColor: "#FFFFFF"
        iconDisabledColor: "#606060"
    }
    listSection {
        textColor: "#B7B7B7"
        headlightLineColor: "#444444"
    }
    module {
        backgroundColor1: "#333333"
        backgroundColor2: "#333333"
        backgroundColor3: "#444444"
        defaultTextColor: "#FFFFFF"
        defaultIconColor: "#FFFFFF"
        headerTextColor: "#FFFFFF"
        headerBackgroundColor: "#555555"
        headerBackgroundDisabledColor: "#3D3D3D"
        backgroundDisabledColor: "#2A2A2A"
        headerButtonStyle: root.defaultToolButton
    }
    dropIndicator {
        iconNormalColor: "#FFFFFF"
        iconPressedColor: "#FFFFFF"
        iconHoveredColor: "#FFFFFF"
        iconDisabledColor: "#818181"
    }
    switcher {
        backgroundNormalColor: "#414141"
        backgroundCheckedColor: "#777777"
        backgroundDisabledColor: "#B7B7B7"
        indicatorIconNormalColor: "#FFFFFF"
        indicatorIconDisabledColor: "#818181"
    }
    progressBar {
        backgroundColor: "#292929"
        progressColor: "#FFFFFF"
    }
    slider {
        backgroundColor: "#606060"
        progressColor: "#292929"
        handleBorderColor: "#292929"
        handleBackgroundColor: "#B7B7B7"
    }
    circleStat {
        progressBackgroundColor: "#3A3A3A"
        progressColor1: "#FFFFFF"
        progressColor2: "#9A9A9A"
        valueTextColor: "#FFFFFF"
        legendTextColor: "#B7B7B7"
    }
    chatMessage {
        ownBackgroundColor: "#222222"
        userBackgroundColor: "#444444"
        ownTextColor: "#FFFFFF"
        ownNameTextColor: "#FFFFFF"
        ownTimeTextColor: "#FFFFFF"
        userTextColor: "#FFFFFF"
        userNameTextColor: "#FFFFFF"
        userTimeTextColor: "#FFFFFF"
        footerTextColor: "#FFFFFF"
        headerTextColor: "#FFFFFF"
        ownButtonStyle {
            iconNormalColor: "#777777"
            iconHoveredColor: "#222222"
            iconPressedColor: "#222222"
        }
        userButtonStyle {
            iconNormalColor: "#292929"
            iconHoveredColor: "#222222"
            iconPressedColor: "#222222"
        }
    }
    counter3 {
        backgroundColor: "#626262"
        textColor: "#FFFFFF"
        borderColor: "#525252"
    }
    counter4 {
        backgroundColor: "#606060"
        textColor: "#FFFFFF"
        borderColor: "#606060"
    }
    splitterHandle {
        iconNormalColor: "#929599"
        iconPressedColor: "#FFFFFF"
        iconHoveredColor: "#FFFFFF"
    }
    avatar {
        frameBackgroundColor: "#525252"
        frameBorderColor: "#525252"
    }
    popupForLightBackground {
        borderColor: "#444444"
        backgroundColor: "#3D3D3D"
    }
    popupForDarkBackground {
        borderColor: "#444444"
        backgroundColor: "#3D3D3D"
    }
    popupListForLightBackground.buttonStyle {
        backgroundNormalColor: "#3D3D3D"
        backgroundHoveredColor: "#2D2D2D"
        backgroundPressedColor: "#2D2D2D"
        backgroundDisabledColor: "#3D3D3D"
        textNormalColor: "#FFFFFF"
        textHoveredColor: "#727272"
        textPressedColor: "#727272"
        textDisabledColor: "#606060"
        iconNormalColor: "#FFFFFF"
        iconHoveredColor: "#606060"
        iconPressedColor: "#606060"
        iconDisabledColor: "#606060"
    }
    popupListForDarkBackground.buttonStyle: popupListForLightBackground.buttonStyle
    dropdownForLightBackground {
        inputStyle: root.defaultSingleLineInput
        dropIndicatorStyle: root.dropIndicator
    }
    dropdownForDarkBackground {
        inputStyle.textColor: "#FFFFFF"
        popupListStyle: root.popupListForDarkBackground
    }
    sideMenu {
        backgroundColor: "#222222"
        textColor: "#FFFFFF"
        button {
            iconNormalColor: "#B7B7B7"
            iconPressedColor: "#FFFFFF"
            iconHoveredColor: "#FFFFFF"
            textNormalColor: "#B7B7B7"
            textPressedColor: "#FFFFFF"
            textHoveredColor: "#FFFFFF"
            textDisabledColor: "#B7B7B7"
        }
    }
    messageInput {
        backgroundColor: "#222222"
        textColor: "#FFFFFF"
        button: ButtonStyle {
            iconNormalColor: "#777777"
            textNormalColor: "#777777"
        }
    }
    scheduler {
        backgroundNormal1Color: "#333333"
        backgroundNormal2Color: "#525252"
        text1Color: "#B7B7B7"
        text2Color: "#B7B7B7"
        textDisabledColor: "#777777"
        selectionColor: "#CCCCCC"
    }
    mainSearchBar {
        backgroundColor: "#222222"
        bottomLineColor: "transparent"
        textColor: "#FFFFFF"
        button1: root.button5
        button2: root.defaultToolButton
    }
    searchBar {
        backgroundColor: "#222222"
        textColor: "#FFFFFF"
        iconColor: "#FFFFFF"
    }
    callTravel {
        iconColor: "#FFFFFF"
        iconBackgroundColor: "#292929"
        lineColor: "#292929"
        textColor: "#FFFFFF"
    }
    mediaPlayer {
        backgroundColor: "#222222"
        textColor: "#FFFFFF"
    }
    movableCallDelegate {
        backgroundNormalColor: "#222222"
        backgroundPressedColor: "#333333"
        borderColor: "#FFFFFF"
    }
    buttonsBar.backgroundColor: "#525252"
    datePicker {
        itemBackgroundColor1: "#333333"
        itemBackgroundColor2: "#525252"
        itemBackgroundSelectedColor: "#CCCCCC"
        itemNormalTextColor: "#B7B7B7"
        itemSelectedTextColor: "#3D3D3D"
    }
    trayNotification {
        backgroundColor: "#525252"
        iconBackgroundColor: "#FFFFFF"
        iconColor: "#3F3F3F"
        textColor: "#D9D9D9"
        borderColor: "#666666"
        button: ButtonStyle {
            backgroundNormalColor: "#F9F9F9"
            backgroundPressedColor: "#3F3F3F"
            backgroundHoveredColor: "#999999"
            textNormalColor: "#3F3F3F"
            textPressedColor: "#F9F9F9"
            textHoveredColor: "#3F3F3F"
        }
    }
}
