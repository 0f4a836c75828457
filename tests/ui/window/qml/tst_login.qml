import QtQuick
import QtTest
import zov.enums

WindowTestCase {
    name: "Login"

    function type(text) {
        for (const c of text)
            keyClick(c)
    }

    // The form has grown or shrunk to its panel.
    function settle() {
        const auth = child("auth")
        const form = child("authForm", auth)
        tryVerify(() => form.height === auth.shownPanel.implicitHeight + 48)
    }

    function test_startsOnLoginScreen() {
        createWindow()
        const auth = child("auth")
        verify(auth.visible)
        verify(!child("rootLoader").visible)
        // The session's top bar and side menu are not even made for the login screen.
        compare(findChild(window.contentItem, "topMenu"), null)
        compare(findChild(window.contentItem, "sideMenu"), null)
        compare(auth.currentPanel, "loginPass")
        compare(calls("auth.init").length, 1)
        compare(calls("auth.login").length, 0)
        compare(window.title, "Brasmoor Unified Parleon V2")
    }

    function test_autoLoginWithStoredToken_data() {
        return [
            { tag: "auto login and token", autoLogin: true, token: "t", logins: 1 },
            { tag: "no auto login", autoLogin: false, token: "t", logins: 0 },
            { tag: "no token", autoLogin: true, token: "", logins: 0 }
        ]
    }

    function test_autoLoginWithStoredToken(data) {
        app.settings.autoLogin = data.autoLogin
        app.sharedAnna.refreshToken = data.token
        createWindow()
        const logins = calls("auth.login")
        compare(logins.length, data.logins)
        if (data.logins)
            compare(logins[0], ["anna@demo.test", ""])
    }

    // The secret store answers after the screen is up (the keyring was locked): the token that
    // arrives then logs in, once.
    function test_autoLoginWhenTheTokenArrivesLater() {
        app.settings.autoLogin = true
        app.settings.secretsRestored = false
        app.sharedAnna.refreshToken = ""
        createWindow()
        compare(calls("auth.login").length, 0)
        app.sharedAnna.refreshToken = "t"
        app.settings.secretsRestored = true
        compare(calls("auth.login"), [["anna@demo.test", ""]])
        app.settings.secretsRestoredChanged()
        compare(calls("auth.login").length, 1)
    }

    // The keyring answers only after the user has logged in by password: the stored token
    // must not start a second login that would end the session the user started.
    function test_lateTokenLeavesTheUsersLoginAlone() {
        app.settings.autoLogin = true
        app.settings.secretsRestored = false
        app.sharedAnna.refreshToken = ""
        createWindow()
        settle()
        const panel = child("loginPassAuth")
        mouseClick(child("passwordField", panel))
        type("secret")
        mouseClick(child("loginButton", panel))
        compare(calls("auth.login"), [["anna@demo.test", "secret"]])
        app.sharedAnna.refreshToken = "t"
        app.settings.secretsRestored = true
        compare(calls("auth.login").length, 1)
    }

    // A sign-on request that the service never answered is reported on the panel until the
    // next request goes out.
    function test_signOnPanelShowsUnreachableService() {
        createWindow()
        const auth = child("auth")
        auth.currentPanel = "saml"
        const message = child("errorMessage", child("samlAuth", auth))
        verify(!message.visible)
        app.saml.connectionFailed()
        verify(message.visible)
        compare(message.text, "The service cannot be reached. Please check your connection and try again")
        child("emailField", child("samlAuth", auth)).text = "anna@demo.test"
        mouseClick(child("loginButton", child("samlAuth", auth)))
        verify(!message.visible)
    }

    function test_newUserLogsInWithPassword() {
        createWindow()
        const auth = child("auth")
        mouseClick(child("newUserButton", auth))
        compare(auth.currentPanel, "newUser")
        settle()
        const panel = child("newUserAuth", auth)
        const login = child("loginButton", panel)
        verify(!login.enabled)
        verify(child("usernameField", panel).activeFocus)
        type("carl@demo.test")
        keyClick(Qt.Key_Tab)
        verify(child("passwordField", panel).activeFocus)
        type("secret")
        verify(login.enabled)
        keyClick(Qt.Key_Return)
        compare(calls("auth.login"), [["carl@demo.test", "secret"]])
        mouseClick(login)
        compare(calls("auth.login").length, 2)
    }

    function test_knownUserPasswordField_data() {
        return [
            { tag: "stored token", token: "t", status: AuthStatus.None, password: false },
            { tag: "no token", token: "", status: AuthStatus.None, password: true },
            { tag: "token refused", token: "t", status: AuthStatus.RefreshTokenError, password: true },
            { tag: "wrong password", token: "t", status: AuthStatus.CredentialsError, password: true },
            { tag: "unknown alias", token: "t", status: AuthStatus.SamlAliasNotFound, password: true }
        ]
    }

    function test_knownUserPasswordField(data) {
        app.sharedAnna.refreshToken = data.token
        createWindow()
        app.modules.auth.status = data.status
        settle()
        const panel = child("loginPassAuth")
        compare(child("passwordField", panel).visible, data.password)
        compare(child("usersDropdown", panel).displayText, "anna@demo.test")
        mouseClick(child("loginButton", panel))
        compare(calls("auth.login"), [["anna@demo.test", ""]])
    }

    function test_messages_data() {
        return [
            { tag: "credentials", panel: "loginPassAuth", status: AuthStatus.CredentialsError,
              text: "Invalid username or password. Please try again" },
            { tag: "token", panel: "loginPassAuth", status: AuthStatus.RefreshTokenError,
              text: "Token expired. Please re-enter password" },
            { tag: "alias", panel: "loginPassAuth", status: AuthStatus.SamlAliasNotFound,
              text: "This email is not associated with any SSO account" },
            { tag: "new user credentials", panel: "newUserAuth", status: AuthStatus.CredentialsError,
              text: "Invalid username or password. Please try again" },
            { tag: "unreachable", panel: "loginPassAuth", status: AuthStatus.ConnectionError,
              text: "The service cannot be reached. Please check your connection and try again" },
            { tag: "new user unreachable", panel: "newUserAuth", status: AuthStatus.ConnectionError,
              text: "The service cannot be reached. Please check your connection and try again" },
            { tag: "saml alias", panel: "samlAuth", status: AuthStatus.SamlAliasNotFound,
              text: "This email is not associated with any SSO account" },
            { tag: "code", panel: "tfaCode", status: AuthStatus.TFACodeError,
              text: "Invalid code. Please try again" }
        ]
    }

    function test_messages(data) {
        createWindow()
        const auth = child("auth")
        auth.currentPanel = { "loginPassAuth": "loginPass", "newUserAuth": "newUser",
                              "samlAuth": "saml", "tfaCode": "tfa" }[data.panel]
        const message = child("errorMessage", child(data.panel, auth))
        verify(!message.visible)
        app.modules.auth.status = data.status
        verify(message.visible)
        compare(message.text, data.text)
        app.modules.auth.status = AuthStatus.None
        verify(!message.visible)
    }

    function test_twoFactorCode() {
        createWindow()
        const auth = child("auth")
        app.connectionManager.tfaCodeRequired("carl@demo.test", "secret")
        compare(auth.currentPanel, "tfa")
        const panel = child("tfaCode", auth)
        verify(panel.visible)
        verify(!child("loginPassAuth", auth).visible)
        verify(child("codeField", panel).activeFocus)
        settle()
        type("123456")
        keyClick(Qt.Key_Enter)
        compare(calls("auth.tfaLogin"), [["carl@demo.test", "secret", "123456"]])
        mouseClick(child("cancelButton", panel))
        compare(auth.currentPanel, "newUser")
    }

    function test_backtabReturnsToUsername() {
        createWindow()
        const auth = child("auth")
        auth.currentPanel = "newUser"
        const panel = child("newUserAuth", auth)
        keyClick(Qt.Key_Tab)
        verify(child("passwordField", panel).activeFocus)
        keyClick(Qt.Key_Backtab, Qt.ShiftModifier)
        verify(child("usernameField", panel).activeFocus)
    }

    // What a screen reader says of an item: its name, or for a password field its description.
    function spoken(item) {
        return accessibilityWalk.name(item) || accessibilityWalk.description(item)
    }

    // Tab walks the form in reading order, past the fields to the box, the buttons and the link,
    // and Shift+Tab walks back; Space ticks the box, Return on a focused button presses it.
    function test_keyboardWalksTheForm() {
        app.settings.autoLogin = false
        createWindow()
        const auth = child("auth")
        auth.currentPanel = "newUser"
        settle()
        const panel = child("newUserAuth", auth)
        verify(child("usernameField", panel).activeFocus)
        const order = ["Username", "Password", "Auto login", "Login with SSO",
                       "New user/Forgot password?", "Keep on top"]
        const reached = []
        for (let i = 0; i < order.length; ++i) {
            keyClick(Qt.Key_Tab)
            reached.push(spoken(window.activeFocusItem))
        }
        // The Login button takes no focus until both fields are filled; the window's pin comes
        // first, at the top.
        compare(reached, order.slice(1).concat(["Username"]))
        for (let i = 0; i < order.length; ++i)
            keyClick(Qt.Key_Backtab, Qt.ShiftModifier)
        verify(child("usernameField", panel).activeFocus)
        type("carl@demo.test")
        keyClick(Qt.Key_Tab)
        type("secret")
        keyClick(Qt.Key_Tab)
        compare(accessibilityWalk.name(window.activeFocusItem), "Auto login")
        keyClick(Qt.Key_Space)
        verify(app.settings.autoLogin)
        keyClick(Qt.Key_Tab)
        compare(accessibilityWalk.name(window.activeFocusItem), "Login")
        keyClick(Qt.Key_Tab)
        keyClick(Qt.Key_Return)
        compare(auth.currentPanel, "saml")
        compare(calls("auth.login").length, 0)
        settle()
        verify(child("emailField", child("samlAuth", auth)).activeFocus)
    }

    function test_singleSignOn() {
        createWindow()
        const auth = child("auth")
        auth.currentPanel = "newUser"
        settle()
        mouseClick(child("ssoButton", auth))
        compare(auth.currentPanel, "saml")
        settle()
        const panel = child("samlAuth", auth)
        const login = child("loginButton", panel)
        type("anna@demo.test")
        verify(login.enabled)
        app.saml.blocked = true
        verify(!login.enabled)
        app.saml.blocked = false
        mouseClick(login)
        compare(calls("saml.login"), [["anna@demo.test"]])
    }

    function test_choosingAnAccountSelectsIt() {
        createWindow()
        const dropdown = child("usersDropdown", child("loginPassAuth"))
        dropdown.clicked("bert", 1, "bert@demo.test")
        compare(calls("selectUserShared"), [["bert"]])
        compare(calls("selectUserLocal"), [["bert"]])
        compare(dropdown.displayText, "bert@demo.test")
    }

    function test_statusSwitchesScreens() {
        createWindow()
        const dashboard = logIn()
        verify(!child("auth").visible)
        verify(child("rootLoader").visible)
        verify(child("topMenu").visible)
        verify(child("sideMenu").visible)
        compare(dashboard.objectName, "dashboard")
        verify(window.isAuthorized)
        app.modules.auth.status = AuthStatus.RefreshTokenError
        verify(child("auth").visible)
        verify(!child("rootLoader").visible)
        verify(!window.isAuthorized)
    }
}
