import QtQuick

QtObject {
    property color backgroundColor: "transparent"
    property color textColor: "#3D3D3D"
    property color disabledTextColor: "#777777"
    property color placeholderTextColor: "#6B6B6B"
    property color headlightLineActiveColor: "#E5E5E5"
    property color headlightLineNormalColor: "#949494"
    // The outline of an input drawn as a box (a form's note field).
    property color borderColor: "#777777"
}
