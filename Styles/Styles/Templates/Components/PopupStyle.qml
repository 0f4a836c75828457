import QtQuick

QtObject {
    property color borderColor: "#E5E5E5"
    property color backgroundColor: "#FFFFFF"
}
