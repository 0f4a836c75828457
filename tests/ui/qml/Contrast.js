.pragma library

// WCAG 2.1 contrast: the relative luminance of an sRGB colour, and the ratio of two.
function luminance(c) {
    const linear = v => v <= 0.03928 ? v / 12.92 : Math.pow((v + 0.055) / 1.055, 2.4)
    return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b)
}

function ratio(a, b) {
    const la = luminance(a), lb = luminance(b)
    return (Math.max(la, lb) + 0.05) / (Math.min(la, lb) + 0.05)
}

// `top` drawn at `opacity` (times its own alpha) over the opaque `under`.
function over(top, under, opacity) {
    const a = top.a * (opacity === undefined ? 1 : opacity)
    return Qt.rgba(top.r * a + under.r * (1 - a), top.g * a + under.g * (1 - a),
                   top.b * a + under.b * (1 - a), 1)
}
