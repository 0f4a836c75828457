import QtQuick
// The program registers this module at run time; qmllint cannot read it.
// qmllint disable import
import zov.components

// The key-capture item of the keyboard page; alone in its file, since qmllint cannot see the
// program's own item types.
ZOVHotkey {
    Accessible.name: qsTr("Select Keyboard Shortcut")
}
