import QtQuick

QtObject {
    property color ownBackgroundColor: "#323232"
    property color ownTextColor: "#FFFFFF"
    property color ownNameTextColor: "#FFFFFF"
    property color ownTimeTextColor: "#FFFFFF"
    property color userBackgroundColor: "#E5E5E5"
    property color userTextColor: "#666666"
    property color userNameTextColor: "#666666"
    property color userTimeTextColor: "#666666"
    property color footerTextColor: "#666666"
    property color headerTextColor: "#666666"
    // Links in a message: the text brings its own link colour, which is drawn in these in its place.
    property color ownLinkColor: "#8AB4F8"
    property color userLinkColor: "#1F5FAD"
    property ButtonStyle userButtonStyle: ButtonStyle {
        iconNormalColor: "#6B6B6B"
        iconPressedColor: "#3D3D3D"
        iconHoveredColor: "#3D3D3D"
    }
    property ButtonStyle ownButtonStyle: ButtonStyle {
        iconNormalColor: "#A0A0A0"
        iconPressedColor: "#FFFFFF"
        iconHoveredColor: "#FFFFFF"
    }
}
