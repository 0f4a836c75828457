import QtQuick

QtObject {
    property color iconColor: "#FFFFFF"
    property color iconBackgroundColor: "#EA5B0C"
    property color lineColor: "#EA5B0C"
    property color textColor: "#3D3D3D"
}
