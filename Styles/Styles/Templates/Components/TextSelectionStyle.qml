import QtQuick

// Selection colours for text on light and on dark backgrounds.
QtObject {
    property color lightSelectionBackgroundColor: "#222222"
    property color lightSelectedTextColor: "#FFFFFF"
    property color darkSelectionBackgroundColor: "#FFFFFF"
    property color darkSelectedTextColor: "#3D3D3D"
}
