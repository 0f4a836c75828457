import QtQuick

QtObject {
    property color textNormalColor: "#3D3D3D"
    property color textDisabledColor: "#E5E5E5"
    property color textWarningColor: "#DE8624"
    property color textErrorColor: "#E25957"
}
