import QtQuick
import QtQuick.Layouts

// One panel of the login form. Return or Enter anywhere in the window does what the panel's
// Login button does, while that button is enabled, the panel is shown and no hot key is being
// captured.
ColumnLayout {
    id: root

    property bool loginEnabled: false

    // Asks the login screen to show another panel: "newUser", "loginPass", "saml" or "tfa".
    signal switchTo(string panel)
    signal submit

    spacing: 12

    Shortcut {
        sequences: ["Return", "Enter"]
        enabled: root.visible && root.loginEnabled && !window.hotkeyCapturing
        onActivated: root.submit()
    }
}
