import QtQuick

QtObject {
    property color backgroundNormalColor: "#FFFFFF"
    property color backgroundHoveredColor: "#FBFBFB"
    property color backgroundPressedColor: "#EFEFEF"
    property color backgroundDisabledColor: "#EFEFEF"
    property color textNormalColor: "#3D3D3D"
    property color textHoveredColor: "#3D3D3D"
    property color textPressedColor: "#3D3D3D"
    property color textDisabledColor: "#B7B7B7"
    property color iconNormalColor: "#606060"
    property color iconPressedColor: "#606060"
    property color iconHoveredColor: "#606060"
    property color iconDisabledColor: "#B7B7B7"
}
