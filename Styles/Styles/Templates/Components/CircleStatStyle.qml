import QtQuick

QtObject {
    property color progressBackgroundColor: "#B7B7B7"
    property color progressColor1: "#EA5B0C"
    property color progressColor2: "#505050"
    property color valueTextColor: "#505050"
    property color legendTextColor: "#3D3D3D"
}
