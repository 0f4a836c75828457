import QtQuick

QtObject {
    property color backgroundColor: "#D32F2F"
    property color textColor: "#FFFFFF"
    property color borderColor: "#D32F2F"
}
