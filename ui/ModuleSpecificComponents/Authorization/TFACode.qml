import QtQuick
import QtQuick.Layouts
import Styles
import zov.enums
import ui.Components as Components

// The second step of a password login for accounts with two-factor authentication. The user
// name and password of the first step are kept here until the code is sent.
AuthPanel {
    id: root

    property string username: ""
    property string password: ""

    loginEnabled: code.text !== ""
    onSubmit: ZOVApplication.modules.auth.tfaLogin(username, password, code.text)
    onVisibleChanged: {
        code.text = ""
        if (visible)
            code.forceActiveFocus()
    }

    Text {
        Layout.fillWidth: true
        text: qsTr("Two-factor authentication")
        elide: Text.ElideRight
        font.family: fontBold.name
        font.bold: true
        font.pixelSize: 16
        color: CurrentStyle.object.module.defaultTextColor
    }
    Components.LineEdit {
        id: code

        objectName: "codeField"
        Layout.fillWidth: true
        placeholderText: qsTr("Code")
        inputMethodHints: Qt.ImhDigitsOnly
    }
    Components.Label {
        objectName: "errorMessage"
        Layout.fillWidth: true
        visible: ZOVApplication.modules.auth.status === AuthStatus.TFACodeError
        error: true
        text: qsTr("Invalid code. Please try again")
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
