import QtQuick
import "../Components"

QtObject {
    property color backgroundColor: "#F9F9F9"
    property color textColor: "#3F3F3F"
    property color iconBackgroundColor: "#3F3F3F"
    property color iconColor: "#F9F9F9"
    property color borderColor: "#D9D9D9"
    // Links in a message's text, which brings its own link colour.
    property color linkColor: "#1F5FAD"
    property ButtonStyle button: ButtonStyle {}
    property ButtonStyle closeButton: ButtonStyle {}
    property TextInputStyle input: TextInputStyle {}
}
