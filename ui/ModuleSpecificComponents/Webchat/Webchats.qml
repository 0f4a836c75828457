import QtQuick

// The tabs of the reserved web chats; no height while there are none.
Item {
    objectName: "webchats"
    implicitHeight: 0
}
