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
        // An inactive button sinks into the pane rather than standing out as the brightest one.
        backgroundDisabledColor: "#3A3A3A"
        iconPressedColor: "#414141"
        textPressedColor: "#414141"
        textDisabledColor: "#A6A6A6"
    }
    // The primary look of text buttons, the light style's turned over: a light body with dark
    // text, the brightest thing on a dark page, pane or popup. The round icon buttons keep the
    // default style's charcoal, on which the status colours of their icons read; on text buttons
    // it all but vanished on the raised popups (#414141 on #3D3D3D) and looked like the
    // secondary buttons.
    primaryButton: ButtonStyle {
        backgroundNormalColor: "#E0E0E0"
        backgroundHoveredColor: "#F2F2F2"
        backgroundPressedColor: "#B7B7B7"
        backgroundDisabledColor: "#3A3A3A"
        // Sunk into the pane when inactive, it keeps the outline of a button.
        borderDisabledColor: "#5A5A5A"
        iconNormalColor: "#222222"
        iconHoveredColor: "#222222"
        iconPressedColor: "#222222"
        iconDisabledColor: "#818181"
        textNormalColor: "#222222"
        textHoveredColor: "#222222"
        textPressedColor: "#222222"
        textDisabledColor: "#A6A6A6"
    }
    fullscreenButtonStyle {
        iconNormalColor: "#B7B7B7"
        iconDisabledColor: "#555555"
        textNormalColor: "#B7B7B7"
        textDisabledColor: "#B7B7B7"
    }
    tabBar {
        highlightColor: "#B7B7B7"
        lineColor: "#404040"
    }
    // The secondary look: a charcoal body that an outline sets off from the panes and popups
    // it shares its shade with (3:1 on the popups; an inactive one keeps a faint outline, so
    // that it still reads as a button).
    button2 {
        backgroundNormalColor: "#414141"
        backgroundHoveredColor: "#B7B7B7"
        backgroundPressedColor: "#B7B7B7"
        backgroundDisabledColor: "#3A3A3A"
        borderNormalColor: "#8A8A8A"
        borderHoveredColor: "#8A8A8A"
        borderPressedColor: "#8A8A8A"
        borderDisabledColor: "#5A5A5A"
        iconHoveredColor: "#414141"
        iconPressedColor: "#414141"
        textNormalColor: "#FFFFFF"
        textHoveredColor: "#414141"
        textPressedColor: "#414141"
    }
    segmentButton {
        backgroundNormalColor: "#414141"
        backgroundHoveredColor: "#4D4D4D"
        backgroundPressedColor: "#E0E0E0"
        backgroundDisabledColor: "#3A3A3A"
        iconNormalColor: "#FFFFFF"
        iconHoveredColor: "#FFFFFF"
        iconPressedColor: "#222222"
        iconDisabledColor: "#A6A6A6"
        textNormalColor: "#FFFFFF"
        textHoveredColor: "#FFFFFF"
        textPressedColor: "#222222"
        textDisabledColor: "#A6A6A6"
    }
    button3 {
        backgroundNormalColor: "#3E3E3E"
        backgroundHoveredColor: "#3E3E3E"
        backgroundPressedColor: "#B7B7B7"
        backgroundDisabledColor: "#2B2B2B"
        borderNormalColor: "#8A8A8A"
        borderHoveredColor: "#8A8A8A"
        borderPressedColor: "#8A8A8A"
        borderDisabledColor: "#5A5A5A"
        iconPressedColor: "#3E3E3E"
        iconDisabledColor: "#818181"
        textPressedColor: "#3E3E3E"
    }
    button4 {
        iconNormalColor: "#B7B7B7"
        iconPressedColor: "#B7B7B7"
        iconHoveredColor: "#FFFFFF"
        iconDisabledColor: "#333333"
        textNormalColor: "#B7B7B7"
        textHoveredColor: "#FFFFFF"
        textPressedColor: "#B7B7B7"
        textDisabledColor: "#333333"
    }
    // The outline reads on the side menu's black as well as on the grey of a popup.
    // Under the mouse and pressed the button keeps its outline and its white text and lightens,
    // as the light style's darkens: dimmed grey text without an outline read as disabled.
    button5 {
        borderNormalColor: "#8A8A8A"
        borderHoveredColor: "#8A8A8A"
        borderPressedColor: "#8A8A8A"
        backgroundPressedColor: "#444444"
        backgroundHoveredColor: "#444444"
        backgroundNormalColor: "#333333"
        textNormalColor: "#FFFFFF"
        textHoveredColor: "#FFFFFF"
        textPressedColor: "#FFFFFF"
        textDisabledColor: "#606060"
    }
    button6 {
        backgroundNormalColor: "#3E3E3E"
        backgroundHoveredColor: "#3E3E3E"
        backgroundDisabledColor: "#606060"
        iconPressedColor: "#3E3E3E"
    }
    defaultToolButton {
        iconPressedColor: "#B7B7B7"
        iconDisabledColor: "#929599"
    }
    toolButton2 {
        iconPressedColor: "#FFFFFF"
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
        // Dimmed but there, as in the light style (it was the tab's own colour).
        iconDisabledColor: "#777777"
        textNormalColor: "#B7B7B7"
        textHoveredColor: "#FFFFFF"
        textPressedColor: "#FFFFFF"
        textDisabledColor: "#B7B7B7"
    }
    defaultSingleLineInput {
        textColor: "#FFFFFF"
        placeholderTextColor: "#A0A0A0"
        headlightLineNormalColor: "#B7B7B7"
        disabledTextColor: "#818181"
    }
    defaultMultiLineInput {
        backgroundColor: "#2D2D2D"
        borderColor: "#8C8C8C"
        textColor: "#FFFFFF"
        placeholderTextColor: "#A0A0A0"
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
        indicatorBackgroundCheckedColor: "#FFFFFF"
        indicatorIconNormalColor: "#292929"
        indicatorBorderNormalColor: "#B7B7B7"
        indicatorBorderCheckedColor: "#FFFFFF"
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
        textHoldColor: "#F2A65A"
        textErrorColor: "#FF8A80"
        textLinkColor: "#8AB4F8"
    }
    listDelegate {
        backgroundNormalColor: "transparent"
        backgroundHoveredColor: "#363636"
        backgroundPressedColor: "#2D2D2D"
        backgroundDisabledColor: "transparent"
        textNormalColor: "#FFFFFF"
        textHoveredColor: "#FFFFFF"
        textPressedColor: "#B7B7B7"
        textDisabledColor: "#B7B7B7"
        iconNormalColor: "#FFFFFF"
        iconPressedColor: "#B7B7B7"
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
    // Off a mid-grey track, on a light one, the knob dark on both: the two states differ by
    // more than the knob's place.
    switcher {
        backgroundNormalColor: "#808080"
        backgroundCheckedColor: "#E6E6E6"
        backgroundDisabledColor: "#4A4A4A"
        indicatorIconNormalColor: "#222222"
        indicatorIconCheckedColor: "#222222"
        indicatorIconDisabledColor: "#818181"
    }
    progressBar {
        backgroundColor: "#292929"
        progressColor: "#FFFFFF"
    }
    // The filled part is the bright one, as the light style's is the dark one on its pane; the
    // empty track shows on the pane by itself, so a track at its start is seen to be there.
    slider {
        backgroundColor: "#8A8A8A"
        progressColor: "#FFFFFF"
        handleBorderColor: "#292929"
        handleBackgroundColor: "#B7B7B7"
    }
    // The empty track of a ring shows on the pane (#3A3A3A all but vanished on #333333), so
    // that a ring's share can be judged; the filled arc, the warning one too, stands out from it.
    circleStat {
        progressBackgroundColor: "#808080"
        progressColor1: "#FFFFFF"
        progressColor2: "#9A9A9A"
        progressWarningColor: "#FFDCDC"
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
        ownLinkColor: "#8AB4F8"
        userLinkColor: "#8AB4F8"
        ownButtonStyle {
            iconNormalColor: "#A0A0A0"
            iconHoveredColor: "#FFFFFF"
            iconPressedColor: "#FFFFFF"
        }
        userButtonStyle {
            iconNormalColor: "#B7B7B7"
            iconHoveredColor: "#FFFFFF"
            iconPressedColor: "#FFFFFF"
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
    // A popup lifts off the pane: a body a shade lighter than the panes, an outline that shows
    // on them (#444444 all but vanished on #333333) and a deeper shadow than on white.
    popupForLightBackground {
        borderColor: "#5C5C5C"
        backgroundColor: "#3D3D3D"
        shadowColor: "#20000000"
    }
    popupForDarkBackground {
        borderColor: "#5C5C5C"
        backgroundColor: "#3D3D3D"
        shadowColor: "#20000000"
    }
    popupListForLightBackground.buttonStyle {
        backgroundNormalColor: "#3D3D3D"
        backgroundHoveredColor: "#2D2D2D"
        backgroundPressedColor: "#2D2D2D"
        backgroundDisabledColor: "#3D3D3D"
        textNormalColor: "#FFFFFF"
        textHoveredColor: "#FFFFFF"
        textPressedColor: "#FFFFFF"
        textDisabledColor: "#818181"
        iconNormalColor: "#FFFFFF"
        iconHoveredColor: "#FFFFFF"
        iconPressedColor: "#FFFFFF"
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
        backgroundNormal2Color: "#3D3D3D"
        text1Color: "#E0E0E0"
        text2Color: "#CFCFCF"
        textDisabledColor: "#777777"
        // Today's mark and the selection: light text stays readable on it.
        selectionColor: "#5E5E5E"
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
        iconColor: "#222222"
        iconBackgroundColor: "#B7B7B7"
        lineColor: "#777777"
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
        itemBackgroundColor2: "#3D3D3D"
        itemBackgroundSelectedColor: "#CCCCCC"
        itemNormalTextColor: "#B7B7B7"
        itemTodayTextColor: "#F0A050"
        itemSelectedTextColor: "#3D3D3D"
    }
    trayNotification {
        backgroundColor: "#525252"
        iconBackgroundColor: "#FFFFFF"
        iconColor: "#3F3F3F"
        textColor: "#D9D9D9"
        borderColor: "#666666"
        linkColor: "#B3CFFB"
        button: ButtonStyle {
            backgroundNormalColor: "#F9F9F9"
            backgroundPressedColor: "#3F3F3F"
            backgroundHoveredColor: "#D9D9D9"
            textNormalColor: "#3F3F3F"
            textPressedColor: "#F9F9F9"
            textHoveredColor: "#3F3F3F"
        }
    }
}
