import QtQuick
import QtQuick.Layouts
import Styles
import zov.enums
import ui.Components as Components

// Login with an account known on this machine: the stored token logs in without a password,
// unless there is none or it was refused.
AuthPanel {
    id: root

    readonly property var settings: ZOVApplication.settings
    readonly property var selectedUser: settings.selectedUserShared
    // The built-in default user stands in while no account is selected; it has no login.
    readonly property bool hasSelectedUser: selectedUser !== null && selectedUser.login !== ""
    readonly property int status: ZOVApplication.modules.auth.status
    readonly property bool passwordNeeded: !hasSelectedUser || selectedUser.refreshToken === ""
                                           || status === AuthStatus.RefreshTokenError
                                           || status === AuthStatus.SamlAliasNotFound
                                           || status === AuthStatus.CredentialsError
    readonly property string message: {
        switch (status) {
        case AuthStatus.CredentialsError:
            return qsTr("Invalid username or password. Please try again")
        case AuthStatus.RefreshTokenError:
            return qsTr("Token expired. Please re-enter password")
        case AuthStatus.SamlAliasNotFound:
            return qsTr("This email is not associated with any SSO account")
        case AuthStatus.ConnectionError:
            return qsTr("The service cannot be reached. Please check your connection and try again")
        }
        return ""
    }

    function presetSelection() {
        const row = hasSelectedUser ? settings.usersShared.findIndex(selectedUser.id) : -1
        users.currentIndex = Math.max(row, 0)
        users.forceUpdate()
    }

    loginEnabled: users.displayText !== ""
    onSubmit: ZOVApplication.modules.auth.login(users.displayText, passwordNeeded ? password.text : "")
    onPasswordNeededChanged: if (passwordNeeded && visible) password.forceActiveFocus()
    onVisibleChanged: if (visible && passwordNeeded) password.forceActiveFocus()
    onSelectedUserChanged: presetSelection()
    Component.onCompleted: presetSelection()

    FieldHeader { text: qsTr("Username") }
    Components.Dropdown {
        id: users

        objectName: "usersDropdown"
        Layout.fillWidth: true
        popupModel: root.settings.usersShared
        holdsChoice: true
        popupFixedWidth: width
        horizontalPopupDirection: Components.GlobalListPopupConnector.Right
        iconsVisible: false
        Accessible.name: qsTr("Username")
        Accessible.description: displayText
        onClicked: (itemId, index, text) => {
            root.settings.selectUserShared(itemId)
            root.settings.selectUserLocal(itemId)
        }
    }
    FieldHeader {
        visible: root.passwordNeeded
        text: qsTr("Password")
    }
    Components.LineEdit {
        id: password

        objectName: "passwordField"
        Layout.fillWidth: true
        visible: root.passwordNeeded
        echoMode: TextInput.Password
        placeholderText: qsTr("Password")
        Accessible.name: qsTr("Password")
    }
    Components.Label {
        objectName: "errorMessage"
        Layout.fillWidth: true
        visible: text !== ""
        error: true
        text: root.message
    }
    Components.CheckBox {
        text: qsTr("Auto login")
        checked: root.settings.autoLogin
        onClicked: root.settings.autoLogin = checked
    }
    RowLayout {
        Layout.fillWidth: true
        Layout.topMargin: 8
        spacing: 12

        Components.RectButton {
            objectName: "loginButton"
            Layout.preferredWidth: 100
            text: qsTr("Login")
            enabled: root.loginEnabled
            onClicked: root.submit()
        }
        Components.RectButton {
            objectName: "newUserButton"
            Layout.preferredWidth: 130
            style: CurrentStyle.object.button2
            text: qsTr("New User")
            onClicked: root.switchTo("newUser")
        }
    }
    LinkText {
        text: qsTr("Forgot password?")
        url: RESET_PASSWORD_URL
    }
}
