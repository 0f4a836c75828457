import QtQuick
import Qt.labs.platform as Platform
import zov.utility

// The program's icon in the desktop's tray. A double click asks for the window; the menu's one
// entry, "Quit", asks to end the program.
Platform.SystemTrayIcon {
    id: root

    signal showWindow()
    signal quit()

    visible: true
    icon.source: "file://" + ZOVUtility.assetsDir() + "/icons/Icon.png"
    onActivated: reason => {
        if (reason === Platform.SystemTrayIcon.DoubleClick)
            root.showWindow()
    }
    menu: Platform.Menu {
        Platform.MenuItem {
            text: qsTr("Quit")
            onTriggered: root.quit()
        }
    }
}
