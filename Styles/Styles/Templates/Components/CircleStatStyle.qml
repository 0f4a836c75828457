import QtQuick

QtObject {
    property color progressBackgroundColor: "#B7B7B7"
    property color progressColor1: "#EA5B0C"
    property color progressColor2: "#505050"
    // The arc of a ring that warns (the longest wait): red, and apart from the empty track by
    // its lightness as a filled arc is (the basics' red had the track's lightness).
    property color progressWarningColor: "#7A1111"
    property color valueTextColor: "#505050"
    property color legendTextColor: "#3D3D3D"
}
