import QtQuick
import Styles
import zov.utility
import ui.Components as Components
import ui.ModuleSpecificComponents.Authorization
import ui.ModuleSpecificComponents.AppWindow as AppWindow

// The login screen, shown while the login status is not Success: the brand's logo over a form
// with one of four panels (new user, known users, single sign-on, two-factor code).
Rectangle {
    id: root

    // False while the update window covers the screen.
    property bool formVisible: true
    // "newUser", "loginPass", "saml" or "tfa".
    property string currentPanel: ""
    // The form takes the size of the first panel at once and grows or shrinks to the others.
    property bool formSized: false
    readonly property QtObject branding: CurrentStyle.object.branding
    readonly property Loader shownPanel: currentPanel === "newUser" ? newUser
                                       : currentPanel === "loginPass" ? loginPass
                                       : currentPanel === "saml" ? saml : tfa

    // An image of the assets folder, read in the format its suffix names.
    function assetUrl(path) {
        return path === "" ? "" : "image://asset" + path
    }

    objectName: "auth"
    color: branding.authBackgroundColor

    readonly property var zovApp: ZOVApplication
    // Logs in with the stored token once, when automatic login is on; the token may come from
    // the secret store only after the screen is up (the user unlocks the keyring first).
    property bool autoLoginDone: false

    function autoLogin() {
        const settings = zovApp.settings
        const user = settings.selectedUserShared
        if (autoLoginDone || !settings.autoLogin || user.login === "" || user.refreshToken === "")
            return
        autoLoginDone = true
        zovApp.modules.auth.login(settings.lastSelectedLogin, "")
    }

    Component.onCompleted: {
        currentPanel = zovApp.settings.usersShared.count === 0 ? "newUser" : "loginPass"
        formSized = true
        zovApp.modules.auth.init()
        autoLogin()
    }

    // One panel of the form, made the first time it shows and kept: the start makes only the
    // panel it shows. It is made hidden and then shown, so that it takes the focus on showing.
    component Panel: Loader {
        // Whether the form shows this panel.
        property bool shown: false

        x: 24
        y: 24
        width: 300
        active: false
        visible: false

        onShownChanged: {
            active = true
            visible = shown
        }
        Component.onCompleted: {
            visible = shown
            active = shown
        }
    }

    Connections {
        target: root.zovApp.settings

        function onSecretsRestoredChanged() {
            root.autoLogin()
        }
    }
    // Every login sets the status: once the user has started one, a token that arrives later
    // logs nothing in, so nothing automatic replaces the session the user started.
    Connections {
        target: root.zovApp.modules.auth

        function onStatusChanged() {
            root.autoLoginDone = true
        }
    }

    Connections {
        target: root.zovApp.connectionManager

        function onTfaCodeRequired(username, password) {
            root.currentPanel = "tfa"
            const panel = tfa.item as TFACode
            panel.username = username
            panel.password = password
        }
    }
    // A click beside the form takes the focus from its fields.
    MouseArea {
        anchors.fill: parent
        onClicked: root.forceActiveFocus()
    }
    Image {
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 2
        source: root.assetUrl(root.branding.authFormBackgroundImage)
        visible: source !== ""
    }
    AppWindow.WindowButtons {
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        iconColor: CurrentStyle.object.module.defaultTextColor
    }
    Column {
        anchors.centerIn: parent
        visible: root.formVisible

        Image {
            id: logo

            objectName: "logo"
            anchors.horizontalCenter: parent.horizontalCenter
            source: root.assetUrl(root.branding.authFormLogoImage)
            visible: status === Image.Ready
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            bottomPadding: 34
            visible: !logo.visible
            text: PRODUCT_NAME
            color: "#FFFFFF"
            font.family: fontLight.name
            font.weight: Font.Light
            font.pixelSize: 28
        }
        Rectangle {
            objectName: "authForm"
            width: 348
            height: root.shownPanel.implicitHeight + 48
            radius: 8
            color: CurrentStyle.object.module.backgroundColor1
            clip: true

            Behavior on height {
                enabled: root.formSized

                NumberAnimation { duration: 200; easing.type: Easing.InOutQuad }
            }

            Panel {
                id: newUser

                shown: root.currentPanel === "newUser"
                sourceComponent: NewUserAuth {
                    objectName: "newUserAuth"
                    onSwitchTo: panel => root.currentPanel = panel
                }
            }
            Panel {
                id: loginPass

                shown: root.currentPanel === "loginPass"
                sourceComponent: LoginPassAuth {
                    objectName: "loginPassAuth"
                    onSwitchTo: panel => root.currentPanel = panel
                }
            }
            Panel {
                id: saml

                shown: root.currentPanel === "saml"
                sourceComponent: SamlAuth {
                    objectName: "samlAuth"
                    onSwitchTo: panel => root.currentPanel = panel
                }
            }
            Panel {
                id: tfa

                shown: root.currentPanel === "tfa"
                sourceComponent: TFACode {
                    objectName: "tfaCode"
                    onSwitchTo: panel => root.currentPanel = panel
                }
            }
        }
    }
    // The log reader is a window of the main window, out of qmllint's sight.
    // qmllint disable unqualified
    Components.ToolButton {
        id: logsReaderButton

        objectName: "logsReaderButton"
        anchors.left: parent.left
        anchors.bottom: parent.bottom
        anchors.margins: 8
        width: 40
        height: 40
        iconSize: 20
        iconSource: ZOVUtility.getImage("assignment.svg")
        iconNormalColor: removeSettings.iconNormalColor
        iconHoveredColor: removeSettings.iconHoveredColor
        iconPressedColor: removeSettings.iconPressedColor
        tip: qsTr("Logs reader")
        // Found by the mouse only, as the button beside it; the keyboard reaches the reader
        // from the System preferences.
        focusPolicy: Qt.NoFocus
        opacity: hovered ? 1 : 0

        Behavior on opacity { NumberAnimation { duration: 500 } }

        onClicked: logsReader.open()
    }
    // qmllint enable unqualified
    Components.ToolButton {
        id: removeSettings

        objectName: "removeSettingsButton"
        anchors.left: logsReaderButton.right
        anchors.bottom: parent.bottom
        anchors.margins: 8
        width: 40
        height: 40
        iconSize: 20
        iconSource: ZOVUtility.getImage("healing.svg")
        iconNormalColor: CurrentStyle.object.module.defaultIconColor
        iconHoveredColor: CurrentStyle.object.module.defaultIconColor
        iconPressedColor: CurrentStyle.object.module.defaultIconColor
        tip: qsTr("Remove settings")
        // Found by the mouse only: Tab never lands on an unseen button.
        focusPolicy: Qt.NoFocus
        opacity: hovered ? 1 : 0

        Behavior on opacity { NumberAnimation { duration: 500 } }

        onClicked: messageBox.show(qsTr("Warning"),
                                   qsTr("Are you sure you want to remove your settings?"),
                                   true, true, removeSettingsAnswer)

        Connections {
            id: removeSettingsAnswer

            target: messageBox
            enabled: false

            function onOkClicked() {
                ZOVApplication.restart(true)
            }
        }
    }
    Loader {
        anchors.fill: parent
        active: APP_BRANCH === "alpha" && [10, 11, 0, 1].indexOf(new Date().getMonth()) >= 0
        // Its own file, so the particles module loads only when it snows.
        source: "qrc:/ui/ModuleSpecificComponents/Authorization/Snow.qml"
    }
}
