import QtQuick

QtObject {
    property color textColor: "#3D3D3D"
    property color headlightLineColor: "#E5E5E5"
}
