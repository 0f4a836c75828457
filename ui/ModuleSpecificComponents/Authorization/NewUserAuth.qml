import QtQuick
import QtQuick.Layouts
import Styles
import zov.enums
import ui.Components as Components

// First login on this machine: user name and password, or single sign-on.
AuthPanel {
    id: root

    loginEnabled: username.text !== "" && password.text !== ""
    onSubmit: ZOVApplication.modules.auth.login(username.text, password.text)
    onVisibleChanged: if (visible) username.forceActiveFocus()

    FieldHeader { text: qsTr("Username") }
    Components.LineEdit {
        id: username

        objectName: "usernameField"
        Layout.fillWidth: true
        placeholderText: qsTr("name@company.com")
        Accessible.name: qsTr("Username")
        focus: true
    }
    FieldHeader { text: qsTr("Password") }
    Components.LineEdit {
        id: password

        objectName: "passwordField"
        Layout.fillWidth: true
        echoMode: TextInput.Password
        placeholderText: qsTr("Password")
        Accessible.name: qsTr("Password")
    }
    Components.Label {
        readonly property int status: ZOVApplication.modules.auth.status

        objectName: "errorMessage"
        Layout.fillWidth: true
        visible: text !== ""
        error: true
        text: status === AuthStatus.CredentialsError
              ? qsTr("Invalid username or password. Please try again")
              : status === AuthStatus.ConnectionError
                ? qsTr("The service cannot be reached. Please check your connection and try again")
                : ""
    }
    Components.CheckBox {
        text: qsTr("Auto login")
        checked: ZOVApplication.settings.autoLogin
        onClicked: ZOVApplication.settings.autoLogin = checked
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
            objectName: "ssoButton"
            Layout.preferredWidth: Math.max(130, implicitWidth)
            style: CurrentStyle.object.button2
            text: qsTr("Login with SSO")
            onClicked: root.switchTo("saml")
        }
    }
    LinkText {
        text: qsTr("New user/Forgot password?")
        url: RESET_PASSWORD_URL
    }
}
