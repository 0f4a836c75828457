import QtQuick

QtObject {
    property color backgroundColor: "#E5E5E5"
    property color textColor: "#606060"
}
