import QtQuick

QtObject {
    property color iconNormalColor: "#606060"
    property color iconPressedColor: "#000000"
    property color iconHoveredColor: "#606060"
    property color iconDisabledColor: "#777777"
}
