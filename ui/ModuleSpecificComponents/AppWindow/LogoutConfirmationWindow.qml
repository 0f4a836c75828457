import QtQuick

// "Log out": back to the login screen, optionally forgetting the account on this machine.
ConfirmationWindow {
    id: root

    objectName: "logoutConfirmationWindow"
    title: qsTr("Log out")
    text: qsTr("You will be returned to login screen")
    confirmText: qsTr("Logout")
    onCancelled: hide()
    onConfirmed: {
        if (forgetAccount)
            ZOVApplication.settings.removeCurrentAccount()
        window.forceClose = true
        ZOVApplication.logout()
    }
}
