import QtQuick

QtObject {
    property color borderColor: "#E5E5E5"
    property color backgroundColor: "#FFFFFF"
    // Each ring of the shadow under a popup's body (see the components' PopupBackground): a
    // faint black whose rings add up towards the body.
    property color shadowColor: "#0D000000"
}
