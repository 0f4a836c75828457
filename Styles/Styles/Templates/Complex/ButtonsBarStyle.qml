import QtQuick

QtObject {
    property color backgroundColor: "#FFFFFF"
}
