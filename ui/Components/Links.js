.pragma library

// The display form of a text with links (made in C++ from escaped pieces) carries a style sheet
// before each link that names the links' colour. Shown on a surface of the current style, the
// links take the colour that reads there in its place.
function coloured(html, colour) {
    return String(html).replace(/a:link\{color:#[0-9A-Fa-f]{6};/g, "a:link{color:" + colour + ";")
}
