import QtQuick

QtObject {
    property color backgroundColor1: "#FFFFFF"
    property color backgroundColor2: "#F9F9F9"
    property color backgroundColor3: "#E5E5E5"
    property color defaultTextColor: "#3D3D3D"
    property color defaultIconColor: "#3D3D3D"
    property color headerTextColor: "#666666"
    property color headerBackgroundColor: "#F2F2F2"
    property color headerBackgroundDisabledColor: "#E8E8E8"
    property color backgroundDisabledColor: "#F5F5F5"
    property ButtonStyle headerButtonStyle: ButtonStyle {
        iconNormalColor: "#606060"
        iconPressedColor: "#3D3D3D"
        iconHoveredColor: "#292929"
    }
}
