import QtQuick
import QtQuick.Layouts
import Styles
import zov.enums
import ui.Components as Components

// Single sign-on: the e-mail address goes to the identity provider in the browser.
AuthPanel {
    id: root

    readonly property var sso: ZOVApplication.saml
    // The last sign-on request got no answer from the service.
    property bool unreachable: false

    loginEnabled: email.text !== "" && !sso.blocked
    onSubmit: {
        unreachable = false
        sso.login(email.text)
    }
    onVisibleChanged: if (visible) email.forceActiveFocus()

    FieldHeader { text: qsTr("SSO Login") }
    Components.LineEdit {
        id: email

        objectName: "emailField"
        Layout.fillWidth: true
        placeholderText: qsTr("name@company.com")
        inputMethodHints: Qt.ImhEmailCharactersOnly
        Accessible.name: qsTr("SSO Login")
    }
    Connections {
        target: root.sso

        function onConnectionFailed() {
            root.unreachable = true
        }
    }
    Components.Label {
        objectName: "errorMessage"
        Layout.fillWidth: true
        visible: text !== ""
        error: true
        text: ZOVApplication.modules.auth.status === AuthStatus.SamlAliasNotFound
              ? qsTr("This email is not associated with any SSO account")
              : root.unreachable
                ? qsTr("The service cannot be reached. Please check your connection and try again")
                : ""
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
            objectName: "cancelButton"
            Layout.preferredWidth: 130
            style: CurrentStyle.object.secondaryButton
            text: qsTr("Cancel")
            onClicked: root.switchTo("newUser")
        }
    }
}
