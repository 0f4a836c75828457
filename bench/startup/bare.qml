import QtQuick
import QtQuick.Controls

// As bare as a Qt Quick Controls window gets, at the size of the program's window.
ApplicationWindow {
    width: 952
    height: 762
    visible: true
    title: "bare"

    Column {
        anchors.centerIn: parent
        spacing: 12

        TextField {
            placeholderText: "User name"
        }
        Button {
            text: "Log in"
        }
    }
}
