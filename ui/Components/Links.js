.pragma library

// The display form of a text with links (made in C++ from escaped pieces) carries a style sheet
// before each link that names the links' colour. Shown on a surface of the current style, the
// links take the colour that reads there in its place. Only a whole style tag matches: the
// escaped text between them cannot hold a "<", so what a sender typed is never recoloured.
function coloured(html, colour) {
    return String(html).replace(/<style>a:link\{color:#[0-9A-Fa-f]{6};/g, "<style>a:link{color:" + colour + ";")
}
