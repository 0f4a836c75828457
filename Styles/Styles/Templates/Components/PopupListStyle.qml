import QtQuick

QtObject {
    property PopupStyle popupStyle: PopupStyle {}
    property ButtonStyle buttonStyle: ButtonStyle {}
}
