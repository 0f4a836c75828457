.pragma library

// The colour of a control for its state, chosen in the order disabled, pressed (a checked
// control counts as pressed), hovered, normal.
function pick(enabled, pressed, hovered, disabledColor, pressedColor, hoveredColor, normalColor) {
    if (!enabled)
        return disabledColor
    if (pressed)
        return pressedColor
    if (hovered)
        return hoveredColor
    return normalColor
}
