import QtQuick

// The light theme: dark text on white and light grey surfaces, the brand colour on the main buttons.
StyleTemplate {
    id: root

    defaultButtonStyle {
        backgroundNormalColor: root.branding.mainColor
        backgroundPressedColor: "#FFFFFF"
        backgroundHoveredColor: root.branding.mainColor
        backgroundDisabledColor: "#D1D1D1"
        // An inactive button still says what it would do: its text reads on the grey.
        textDisabledColor: "#595959"
        iconPressedColor: root.branding.mainColor
        textPressedColor: root.branding.mainColor
    }
    fullscreenButtonStyle {
        iconNormalColor: "#555555"
        iconPressedColor: "#777777"
        iconHoveredColor: "#777777"
        iconDisabledColor: "#999999"
        textNormalColor: "#555555"
        textHoveredColor: "#777777"
        textPressedColor: "#777777"
        textDisabledColor: "#999999"
    }
    // Pressed and checked are one colour here; the checked shade is kept so that a checked
    // button stands out from its neighbours. The secondary look: the pale body all but vanished
    // on white, the outline sets it off.
    button2 {
        backgroundNormalColor: "#F3F3F3"
        backgroundCheckedColor: "#DADADA"
        backgroundHoveredColor: "#DADADA"
        backgroundDisabledColor: "#F3F3F3"
        // The outline of an active button shows at 3:1 on white and on the popups; an inactive
        // one keeps a faint outline, so that it still reads as a button.
        borderNormalColor: "#8A8A8A"
        borderHoveredColor: "#8A8A8A"
        borderPressedColor: "#8A8A8A"
        borderDisabledColor: "#C8C8C8"
        iconNormalColor: "#505050"
        iconHoveredColor: "#222222"
        iconPressedColor: "#222222"
        iconDisabledColor: "#818181"
        textNormalColor: "#505050"
        textPressedColor: "#505050"
        textHoveredColor: "#505050"
    }
    button3: button2
    segmentButton {
        backgroundNormalColor: "#F3F3F3"
        backgroundHoveredColor: "#DADADA"
        backgroundPressedColor: root.branding.mainColor
        backgroundDisabledColor: "#F3F3F3"
        iconNormalColor: "#505050"
        iconHoveredColor: "#222222"
        iconPressedColor: "#FFFFFF"
        iconDisabledColor: "#818181"
        textNormalColor: "#505050"
        textHoveredColor: "#222222"
        textPressedColor: "#FFFFFF"
        textDisabledColor: "#818181"
    }
    // The empty track shows on white and on the light grey pane (#EFEFEF all but vanished), so a
    // sound bar at its start is seen as a track and not as a lone knob; the filled part stands
    // out from it.
    slider {
        backgroundColor: "#8A8A8A"
        progressColor: "#222222"
    }
    button4 {
        iconNormalColor: "#505050"
        iconPressedColor: "#505050"
        iconHoveredColor: "#6B6B6B"
        iconDisabledColor: "#818181"
        textNormalColor: "#505050"
        textHoveredColor: "#6B6B6B"
        textPressedColor: "#505050"
    }
    // The outline reads on the side menu's grey as well as on white.
    button5 {
        backgroundPressedColor: "#E5E5E5"
        backgroundHoveredColor: "#E5E5E5"
        backgroundNormalColor: "#FFFFFF"
        borderNormalColor: "#8A8A8A"
        borderPressedColor: "#8A8A8A"
        borderHoveredColor: "#8A8A8A"
        borderDisabledColor: "#E5E5E5"
        iconNormalColor: "#606060"
        iconPressedColor: "#606060"
        iconHoveredColor: "#606060"
        iconDisabledColor: "#606060"
        textNormalColor: "#606060"
        textHoveredColor: "#404040"
        textPressedColor: "#404040"
        textDisabledColor: "#606060"
    }
    button6 {
        backgroundNormalColor: "#F3F3F3"
        backgroundPressedColor: "#F3F3F3"
        backgroundHoveredColor: "#F3F3F3"
        backgroundDisabledColor: "#F3F3F3"
        iconNormalColor: "#505050"
        iconPressedColor: "#F3F3F3"
    }
    // Tool buttons stand on the light panes: white icons (the type's default) vanished there,
    // so edit pencils, settings gears and header actions showed only in the dark style.
    defaultToolButton {
        iconNormalColor: "#606060"
        iconHoveredColor: "#292929"
        iconPressedColor: "#505050"
        iconDisabledColor: "#B7B7B7"
    }
    toolButton2 {
        iconNormalColor: "#606060"
        iconPressedColor: "#3D3D3D"
        iconHoveredColor: "#292929"
    }
    toolButton3 {
        iconNormalColor: "#929599"
        iconPressedColor: "#929599"
        iconHoveredColor: "#929599"
        iconDisabledColor: "#929599"
    }
    toolButton4 {
        backgroundNormalColor: "#E2E2E2"
        backgroundPressedColor: "#FFFFFF"
        backgroundHoveredColor: "#EAEAEA"
        backgroundDisabledColor: "#E2E2E2"
        iconNormalColor: "#606060"
        iconPressedColor: "#404040"
        iconHoveredColor: "#404040"
        iconDisabledColor: "#B7B7B7"
        textNormalColor: "#606060"
        textHoveredColor: "#404040"
        textPressedColor: "#404040"
        textDisabledColor: "#606060"
    }
    toolButton5 {
        iconNormalColor: "#606060"
        iconPressedColor: "#3D3D3D"
        iconHoveredColor: "#292929"
        iconDisabledColor: "#B7B7B7"
    }
    defaultMultiLineInput {
        backgroundColor: "#EFEFEF"
        textColor: "#3D3D3D"
        placeholderTextColor: "#6B6B6B"
        headlightLineActiveColor: "#E5E5E5"
        headlightLineNormalColor: "#E5E5E5"
    }
    // The focused field's line darkens, so the field being typed into shows.
    defaultSingleLineInput.headlightLineActiveColor: "#3D3D3D"
    switcher {
        backgroundNormalColor: "#777777"
        backgroundCheckedColor: root.branding.mainColor
        backgroundDisabledColor: "#B7B7B7"
    }
    // The empty track of a ring shows on the panes, so that a ring's share can be judged.
    circleStat {
        progressBackgroundColor: "#8A8A8A"
        progressColor1: root.branding.mainColor
    }
    mainSearchBar {
        button1: root.button5
        button2: root.toolButton5
    }
    searchBar {
        backgroundColor: "#E5E5E5"
        textColor: "#606060"
        iconColor: "#606060"
    }
    // A popup's outline shows on the white and light grey panes it opens over (#E5E5E5 all but
    // vanished on white); its shadow does the rest.
    popupForLightBackground.borderColor: "#C4C4C4"
    popupForDarkBackground.borderColor: "#C4C4C4"
    counter3 {
        backgroundColor: "#FFFFFF"
        borderColor: "#FFFFFF"
        textColor: "#606060"
    }
    movableCallDelegate.borderColor: root.branding.mainColor
    counter4 {
        backgroundColor: "#606060"
        borderColor: "#606060"
        textColor: "#FFFFFF"
    }
}
