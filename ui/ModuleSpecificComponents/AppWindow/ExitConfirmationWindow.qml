import QtQuick

// "Close this app?": quits the program, optionally forgetting the account on this machine.
ConfirmationWindow {
    id: root

    objectName: "exitConfirmationWindow"
    title: qsTr("Close this app?")
    text: qsTr("Are you sure you want to exit?")
    confirmText: qsTr("Exit application")
    onCancelled: {
        forgetAccount = false
        hide()
    }
    onConfirmed: {
        if (forgetAccount)
            ZOVApplication.settings.removeCurrentAccount()
        window.forceClose = true
        Qt.quit()
    }
}
