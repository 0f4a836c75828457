import QtQuick

// Signal colours shared by every theme; they cannot be changed at run time. The green of the
// answer buttons and of answered and successful marks carries a white glyph and shows on the
// light and the dark panes at 3:1 (#4BAA50 was 2.9:1 on white).
QtObject {
    readonly property color errorColor: "#E25957"
    readonly property color successColor: "#46A24B"
    readonly property color warningColor: errorColor
    readonly property color hangupColor: errorColor
    readonly property color favoriteColor: "#DE8624"
    readonly property color incomingColor: favoriteColor
    readonly property color todayColor: favoriteColor
    readonly property color answerColor: "#46A24B"
    // Text drawn on one of the colours above (a ringing or busy line's cell): near-black reads
    // at 4.5:1 or better on each of them, white does not.
    readonly property color textOnStatusColor: "#141414"
}
