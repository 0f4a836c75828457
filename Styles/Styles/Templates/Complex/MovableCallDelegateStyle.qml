import QtQuick

QtObject {
    property color backgroundNormalColor: "#EFEFEF"
    property color backgroundPressedColor: "#FFFFFF"
    property color borderColor: "#FFFFFF"
}
