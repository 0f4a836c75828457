import QtQuick
import Styles
import zov.components
import zov.enums
import zov.registry
import zov.utility
import "Modules"
import "Components" as Components
import "ModuleSpecificComponents/AppWindow" as AppWindow

// The program's one window: the login screen until the session is up, then the dashboard with
// the top bar and the side menu, and the window-wide objects that every screen reaches by id.
ParleonWindow {
    id: window

    // The title of the module shown on the right side, shown in the top bar.
    property string currentModuleTitle: ""
    // True while the shortcut preferences capture a key; every shortcut is off meanwhile.
    property bool hotkeyCapturing: false
    // How long the event feed may stay down before the restart prompt.
    property int restartPromptInterval: 120000
    // The window's parts that only the session shows are made at the first login, so that the
    // login screen comes up without them; they stay once made.
    property bool sessionPartsMade: false
    // The session's parts come from their files' addresses, not from components named here:
    // naming their types would have the login screen load their files and all they use.
    readonly property var topMenu: topMenuLoader.item
    readonly property var sideMenu: sideMenuLoader.item
    readonly property var zovTransfer: transferLoader.item
    readonly property var logoutConfirmationWindow: logoutLoader.item
    readonly property var exitConfirmationWindow: exitLoader.item
    readonly property var guides: guidesLoader.item
    readonly property var models: ZOVApplication.models
    readonly property var modules: ZOVApplication.modules
    property ZOVListItem pendingCall: null

    function showSession(success) {
        if (success) {
            sessionPartsMade = true
            loadWindowState()
            isAuthorized = true
            zovAuth.visible = false
            rootLoader.active = true
            rootLoader.visible = true
        } else {
            isAuthorized = false
            rootLoader.visible = false
            zovAuth.visible = true
            // The restart prompt asks about the ended session's feed: up over the login screen,
            // it would only cover the form that starts the next session.
            if (messageBox.connector === restartAnswer)
                messageBox.close()
        }
    }

    // Calls from links and other programs wait for the user's word, one question at a time.
    function askPendingCall() {
        const actions = models.pendingCmdlActions
        if (pendingCall || !actions)
            return
        for (let row = 0; row < actions.count; ++row) {
            const action = actions.qmlGetByIndex(row)
            if (action && action.type === "call" && !action.confirmed) {
                pendingCall = action
                messageBox.show(qsTr("Call"), qsTr("Call %1?").arg(action.data), true, true,
                                pendingCallAnswer)
                return
            }
        }
    }

    function alertAndRaise(raise) {
        alert(3600000)
        if (raise) {
            show()
            ZOVApplication.raiseAndActivate()
        }
    }

    objectName: "applicationWindow"

    Components.GlobalSignals {
        id: globalSignals

        objectName: "globalSignals"
    }
    FontLoader { id: fontBold; source: "qrc:///ui/Fonts/Inter_24pt-Bold.ttf" }
    FontLoader { id: fontLight; source: "qrc:///ui/Fonts/Inter_24pt-Light.ttf" }
    FontLoader { id: fontMedium; source: "qrc:///ui/Fonts/Inter_24pt-Medium.ttf" }
    FontLoader { id: fontRegular; source: "qrc:///ui/Fonts/Inter_24pt-Regular.ttf" }
    // The italic faces, which the login screen does not show, load at the first login.
    FontLoader {
        id: fontBoldItalic

        source: window.sessionPartsMade ? "qrc:///ui/Fonts/Inter_24pt-BoldItalic.ttf" : ""
    }
    FontLoader {
        id: fontLightItalic

        source: window.sessionPartsMade ? "qrc:///ui/Fonts/Inter_24pt-LightItalic.ttf" : ""
    }
    FontLoader {
        id: fontMediumItalic

        source: window.sessionPartsMade ? "qrc:///ui/Fonts/Inter_24pt-MediumItalic.ttf" : ""
    }

    RegularExpressionValidator {
        id: dateValidator

        regularExpression: /^\d{4}-\d{2}-\d{2}$/
    }
    RegularExpressionValidator {
        id: domainValidator

        regularExpression: /^((?!-))(xn--)?[a-z0-9][a-z0-9-_]{0,61}[a-z0-9]{0,}\.?((xn--)?([a-z0-9\-.]{1,61}|[a-z0-9-]{1,30})\.?[a-z]{2,})$/
    }
    RegularExpressionValidator {
        id: emailValidator

        regularExpression: /^[a-zA-Z0-9.!#$%&’*+\/=?^_`{|}~-]+@[a-zA-Z0-9-]+(?:\.[a-zA-Z0-9-]+)*$/
    }

    Binding {
        target: ZOVApplication
        property: "isWindowActive"
        value: window.active && window.visible
    }
    ZOVTaskbarNotifier {
        objectName: "taskbarNotifier"
        error: !ZOVApplication.websocket.connected && window.isAuthorized
        value: window.models.unreadRecordingsCount + window.models.unreadVoicemailsCount
               + window.models.unreadTicketsCommonCount + window.models.unreadMissedCallsCount
               + window.models.unreadChatMessagesCount + window.models.unreadWebchatMessagesCount
    }
    Connections {
        target: ZOVApplication

        function onStyleChanged() {
            CurrentStyle.type = ZOVApplication.currentStyleIndex === 0 ? CurrentStyle.Light
                                                                       : CurrentStyle.Dark
        }
    }
    // The tutorial starts by itself when the dashboard first shows for an account that has not
    // seen it, outside the operator mode.
    Connections {
        target: rootLoader

        function onVisibleChanged() {
            if (rootLoader.visible && window.guides?.tutorialEnabled
                    && !window.sharedUser?.fullscreenMode)
                window.guides.start()
        }
    }
    Connections {
        target: window.modules.auth

        function onStatusChanged() {
            window.showSession(window.modules.auth.status === AuthStatus.Success)
        }
    }
    Connections {
        target: window.models.calls

        function onCountChanged() {
            if (window.models.calls.count === 0 && window.sharedUser?.appMinimizeOnCallHangup)
                window.showMinimized()
        }
    }
    Connections {
        target: window.modules.calls

        function onNewIncomingCall() {
            window.alertAndRaise(window.sharedUser?.appRaiseOnIncomingCall)
        }
        // A call the user placed did not go through: the service did not ring the phone device,
        // the softphone could not place it, or the far end or the exchange refused it.
        function onCallFailed(message) {
            messageBox.show(qsTr("Error"), message, true, false, null)
        }
    }
    // A chat message, edit or delete the service refused, on whatever screen the user now is;
    // a refused text waits in its room's input.
    Connections {
        target: window.modules.chats

        function onMessageFailed(message) {
            messageBox.show(qsTr("Error"), message, true, false, null)
        }
    }
    Connections {
        property int previousCount: 0

        target: window.models.outgoingCalls

        function onCountChanged() {
            const count = window.models.outgoingCalls.count
            if (count > previousCount)
                window.alertAndRaise(window.sharedUser?.appRaiseOnOutgoingCall)
            previousCount = count
        }
    }
    Connections {
        target: window.models.pendingCmdlActions

        function onCountChanged() {
            window.askPendingCall()
        }
    }
    Connections {
        id: pendingCallAnswer

        target: messageBox
        enabled: false

        function onOkClicked() {
            const action = window.pendingCall
            window.pendingCall = null
            action.confirm()
            Qt.callLater(window.askPendingCall)
        }
        function onCancelClicked() {
            const action = window.pendingCall
            window.pendingCall = null
            action.removeFromSourceModel()
            Qt.callLater(window.askPendingCall)
        }
    }
    Component.onCompleted: {
        // Without its guard this instance cannot tell whether it is a second one: the user hears
        // why two windows may be up.
        if (ZOVApplication.instanceGuardProblem)
            messageBox.show(qsTr("Warning"), ZOVApplication.instanceGuardProblem, true, false, null)
        askPendingCall()
    }
    // The save of a contact form the user has left (Cancel, or another screen) was refused:
    // told on whatever screen is up, naming that contact.
    Connections {
        target: window.modules.contactCreator

        function onEarlierSaveFailed(name) {
            messageBox.show(qsTr("Error"), qsTr("%1 could not be saved.").arg(name), true, false,
                            null)
        }
    }
    Connections {
        target: window.modules.contacts

        function onOwnUserIsHidden() {
            messageBox.show(qsTr("Warning"), qsTr("Your user account is currently hidden, which could affect the functionality of the application. Please contact the administrator of your company to resolve this issue."), true, false, null)
        }
    }
    // A call-control request that the service refused (hold, transfer, record, ...): the call
    // has taken its change back, and the user hears why.
    Instantiator {
        model: window.models.calls
        delegate: Connections {
            required property var listItem

            target: listItem
            function onOperationFailed(message) {
                messageBox.show(qsTr("Error"), message, true, false, null)
            }
        }
    }
    // A shared voicemail's note, state, owner or quick close that the service refused, told
    // with the voicemail's name on whatever screen the user now is.
    Connections {
        target: window.modules.voicemails

        function onTicketChangeFailed(message) {
            messageBox.show(qsTr("Error"), message, true, false, null)
        }
    }
    // A call's follow-up that the service refused, told on whatever screen the user now is; its
    // note waits as the call's draft. OK asks a history that shows the call to open its form.
    Connections {
        target: window.modules.queues

        function onHandledUpdateFailed(callId, message) {
            refusedFollowUp.callId = callId
            messageBox.show(qsTr("Error"), message, true, false, refusedFollowUp)
        }
    }
    Connections {
        id: refusedFollowUp

        property string callId

        // OK on the refusal of the call `callId`.
        signal formAsked(string callId)

        target: messageBox
        enabled: false

        function onOkClicked() { formAsked(callId) }
    }
    // A call flow control switch or sound choice that the service refused: the control routes
    // as before and shows it again, and the user hears why, on whatever screen they now are.
    Instantiator {
        model: window.models.cfc
        delegate: Connections {
            required property var listItem

            target: listItem
            function onChangeFailed(message) {
                messageBox.show(qsTr("Error"), message, true, false, null)
            }
        }
    }
    // The event feed stayed down while the machine was awake and the dashboard shown.
    Timer {
        id: restartPrompt

        interval: window.restartPromptInterval
        running: !ZOVApplication.websocket.connected && !ZOVApplication.osServices.hibernated
                 && !zovAuth.visible
        onTriggered: messageBox.show(qsTr("Warning"), qsTr("Connection problem detected. Would you like to restart application?"), true, true, restartAnswer)
    }
    Connections {
        id: restartAnswer

        target: messageBox
        enabled: false

        function onOkClicked() {
            ZOVApplication.restart()
        }
    }
    Timer {
        interval: 3600000
        repeat: true
        triggeredOnStart: true
        running: BRANDING === "Ostrel"
        onTriggered: messageBox.showRich(qsTr("Information"), qsTr("Ostrel has been discontinued and will not receive any further updates. Please download and install Halvane instead: ") + "<a href=\"" + DOCS_URL + "/download\">" + qsTr("Click here!") + "</a>", true, false, null)
    }
    // The tray icon loads in the background: the login screen's first frame does not wait for it.
    Loader {
        id: trayIcon

        objectName: "trayIcon"
        asynchronous: true
        Component.onCompleted: {
            if (ZOVSystemTray.available)
                setSource("qrc:/ui/ModuleSpecificComponents/AppWindow/TrayIcon.qml",
                          { tooltip: PRODUCT_NAME })
        }
    }
    Connections {
        target: trayIcon.item

        function onShowWindow() {
            window.showNormal()
        }
        function onQuit() {
            window.forceClose = true
            Qt.quit()
        }
    }

    // The log reader window is made the first time it is opened (logsReader.open()), not with the
    // login screen.
    QtObject {
        id: logsReader

        function open() {
            if (!logsReaderLoader.item)
                logsReaderLoader.setSource("qrc:/ui/ModuleSpecificComponents/LogsReader/LogsReader.qml",
                                           { transientParent: null })
            const reader = logsReaderLoader.item
            reader.open()
            return reader
        }

        objectName: "logsReaderOpener"
    }
    Loader {
        id: logsReaderLoader
    }

    Item {
        id: rootPage

        objectName: "rootPage"

        // The page keeps its size while the window slims or grows, so the content does not reflow.
        Binding on width {
            when: !window.resizeAnimationRunning
            value: window.width
            restoreMode: Binding.RestoreNone
        }
        Binding on height {
            when: !window.resizeAnimationRunning
            value: window.height
            restoreMode: Binding.RestoreNone
        }

        // A click on an empty place of the page takes the keyboard focus.
        MouseArea {
            anchors.fill: parent
            onClicked: rootPage.forceActiveFocus()
        }
        Auth {
            id: zovAuth

            anchors.fill: parent
        }
        Loader {
            id: topMenuLoader

            x: window.sideMenu?.collapsedWidth ?? 0
            width: parent.width - x
            visible: rootLoader.visible
            active: window.sessionPartsMade
            source: "qrc:/ui/ModuleSpecificComponents/AppWindow/TopMenu.qml"

            onLoaded: item.objectName = "topMenu"
        }
        // The top bar's search bar ends where the dashboard splits its columns, when the
        // dashboard says where (the operator dashboard does).
        Binding {
            target: topMenuLoader.item
            when: topMenuLoader.item !== null
            property: "columnBorder"
            value: rootLoader.item?.columnBorder ?? -1
        }
        Loader {
            id: rootLoader

            objectName: "rootLoader"
            anchors.top: topMenuLoader.bottom
            anchors.bottom: parent.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.leftMargin: window.sideMenu?.collapsedWidth ?? 0
            active: false
            visible: false
            asynchronous: true
            source: window.sharedUser?.fullscreenMode ? "qrc:///ui/FullscreenModules/Dashboard.qml"
                                                     : "qrc:///ui/Modules/Dashboard.qml"
        }
        Loader {
            id: sideMenuLoader

            anchors.fill: parent
            visible: rootLoader.visible
            active: window.sessionPartsMade
            source: "qrc:/ui/ModuleSpecificComponents/AppWindow/SideMenu.qml"

            onLoaded: item.objectName = "sideMenu"
        }
        Loader {
            id: transferLoader

            anchors.fill: parent
            active: window.sessionPartsMade
            source: "qrc:/ui/Modules/Transfer.qml"
        }
        TrayNotifications2 {
            id: trayNotifications2
        }
        Loader {
            id: logoutLoader

            anchors.fill: parent
            active: window.sessionPartsMade
            source: "qrc:/ui/ModuleSpecificComponents/AppWindow/LogoutConfirmationWindow.qml"
        }
        Loader {
            id: exitLoader

            anchors.fill: parent
            active: window.sessionPartsMade
            source: "qrc:/ui/ModuleSpecificComponents/AppWindow/ExitConfirmationWindow.qml"
        }
        AppWindow.NewUpdateWindow {
            id: updaterWindow

            anchors.fill: parent
        }
        Components.GlobalListPopup {
            id: globalListPopup

            objectName: "globalListPopup"
        }
        Components.TextEditor {
            id: textEditor

            anchors.fill: parent
        }
        // The tutorial runs over the dashboard only, so it is made at the first login too.
        Loader {
            id: guidesLoader

            anchors.fill: parent
            active: window.sessionPartsMade
            source: "qrc:/ui/Modules/Guides.qml"
        }
        Components.MessageBox {
            id: messageBox

            objectName: "messageBox"
        }
    }
}
