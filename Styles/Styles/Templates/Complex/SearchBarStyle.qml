import QtQuick
import "../Components"

QtObject {
    property color backgroundColor: "#FFFFFF"
    property color bottomLineColor: "#E5E5E5"
    property color textColor: "#222222"
    property color iconColor: "#222222"
    property ButtonStyle button1: ButtonStyle {}
    property ButtonStyle button2: ButtonStyle {}
}
