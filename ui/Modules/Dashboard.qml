import QtQuick
import QtQml
import QtQuick.Layouts
import Styles
import zov.enums
import ui.Components as Components
import ui.ModuleSpecificComponents.AppWindow as AppWindow
import ui.ModuleSpecificComponents.Calls as CallsUi
import ui.ModuleSpecificComponents.Webchat as Webchat

// The normal dashboard: the live calls on top, the lists column at the left and the module area
// at the right, which shows one module screen at a time.
Rectangle {
    id: root

    readonly property var models: ZOVApplication.models
    readonly property var modules: ZOVApplication.modules
    readonly property var sharedUser: ZOVApplication.settings.selectedUserShared
    readonly property var localUser: ZOVApplication.settings.selectedUserLocal
    property alias listSwitcher: listSwitcher
    property alias moduleArea: moduleArea
    readonly property string moduleName: moduleArea.item ? moduleArea.item.objectName : ""

    readonly property var moduleFiles: [
        "QueueDetails.qml", "CallDetails.qml", "VoicemailsAndRecordings.qml", "History.qml",
        "ChatDetails.qml", "Scheduler.qml", "Automations.qml", "Preferences.qml",
        "ScheduleDetails.qml", "Sms.qml", "AutomationDetails.qml", "UserDetails.qml", "Company.qml",
        "CallFlowControlDetails.qml", "ContactCreator.qml", "IntegrationDetails.qml",
        "AllCallers.qml", "WebchatHistoryDetails.qml", "SoundFiles.qml", "CallFlowControl.qml",
        "OpeningHours.qml", "SoundFilesCreator.qml", "TranscriptionSummary.qml",
        "ExceptionDetails.qml"
    ]
    // The module of each side-menu item, with its start values.
    readonly property var sideMenuModules: ({
        "voicemails": [2], "history": [3], "scheduler": [5, { "initCurrent": true }],
        "automations": [6], "sms": [9], "preferences": [7], "company": [12]
    })

    function setCurrentIndex(index, initData) {
        if (index === moduleArea.currentIndex)
            return
        moduleArea.setSource("qrc:///ui/Modules/" + moduleFiles[index], initData ? initData : {})
        moduleArea.previousIndex = moduleArea.currentIndex
        moduleArea.currentIndex = index
        if ([0, 1, 4, 11, 16].indexOf(index) >= 0)
            sideMenu.uncheck()
    }

    function showDefaultModule() {
        setCurrentIndex(sharedUser?.allCallersAsDefaultView ? 16 : 0)
    }

    function showSideMenuModule(buttonId) {
        const target = sideMenuModules[buttonId]
        if (target)
            setCurrentIndex(target[0], target[1])
    }

    // Where a module's own close leads.
    function moduleClosed(name, previousModuleName, initData) {
        switch (name) {
        case "transcriptionSummary":
            return setCurrentIndex(3)
        case "scheduleDetails":
        case "exceptionDetails":
            return setCurrentIndex(5, initData)
        case "automationDetails":
            return setCurrentIndex(6, { "selectedTabIndex": 1 })
        case "userDetails":
            return globalSignals.requestDefaultModule()
        case "callFlowControlDetails":
            return setCurrentIndex(moduleArea.previousIndex)
        case "integrationDetails":
            return setCurrentIndex(6, { "selectedTabIndex": 0 })
        case "webchatHistoryDetails":
            return setCurrentIndex(3, { "selectedTabIndex": 1 })
        case "soundFilesCreator":
            if (previousModuleName === "soundFiles")
                return setCurrentIndex(18, initData)
            if (previousModuleName === "exceptionDetails")
                return setCurrentIndex(23, initData)
            return
        case "contactCreator":
            if (moduleArea.previousIndex >= 0)
                return setCurrentIndex(moduleArea.previousIndex)
            return globalSignals.requestDefaultModule()
        case "callFlowControl":
        case "soundFiles":
        case "openingHours":
            return setCurrentIndex(12)
        }
    }

    objectName: "dashboard"
    color: CurrentStyle.object.module.backgroundColor1

    Component.onCompleted: {
        showDefaultModule()
        if (sideMenu.currentButtonId !== "")
            showSideMenuModule(sideMenu.currentButtonId)
    }

    Binding {
        target: root.modules.chats
        property: "isModuleVisible"
        value: root.moduleName === "chatDetails"
    }
    Binding {
        target: root.modules.openingHours
        property: "isModuleVisible"
        value: ["openingHours", "scheduler", "exceptionDetails"].indexOf(root.moduleName) >= 0
    }
    AppWindow.KeyboardTransfers {
        shownList: listSwitcher.currentIndex
    }
    Connections {
        target: sideMenu

        function onItemClicked(buttonId) {
            root.showSideMenuModule(buttonId)
        }
    }
    Connections {
        target: root.modules.calls

        function onShowInteractions() {
            root.setCurrentIndex(1)
        }
    }
    Connections {
        target: root.modules.chats

        function onOpenView() {
            root.setCurrentIndex(4)
        }
    }
    Connections {
        target: ZOVApplication.sip

        function onError(code, status, title, reason, data) {
            if (code === SipError.Microphone || status === 450001)
                messageBox.show(qsTr("Error"), qsTr("There seems to be a problem accessing your Microphone. Please check that it's connected properly and that it is allowed to be used in Microphone Privacy Settings"), true, false, null)
        }
    }
    Connections {
        target: globalSignals

        function onRequestDefaultModule() { root.showDefaultModule() }
        function onInitSms(dstNumber) {
            root.setCurrentIndex(9, { "editorNumbersString": dstNumber, "editorExpanded": true })
        }
        function onTranscriptionSummaryRequest() { root.setCurrentIndex(22) }
        function onScheduleClicked() { root.setCurrentIndex(8, { "initSchedule": true }) }
        function onTbrScheduleClicked() { root.setCurrentIndex(23, { "initSchedule": true }) }
        function onRequestScheduler(initData) { root.setCurrentIndex(5, initData) }
        function onSoundFileCreatorRequest(name, state) {
            root.setCurrentIndex(21, { "parentModuleObjectName": name, "parentState": state })
        }
        function onCreateSchedule(startDate, endDate) {
            root.setCurrentIndex(8, { "initStartDate": startDate, "initEndDate": endDate })
        }
        function onCreateException(startDate, endDate) {
            root.setCurrentIndex(23, { "initStartDate": startDate, "initEndDate": endDate })
        }
        function onCreateAutomation() { root.setCurrentIndex(10, { "edit": false }) }
        function onAutomationClicked() { root.setCurrentIndex(10, { "edit": true }) }
        function onIntegrationClicked(index) {
            root.setCurrentIndex(15, { "selectedIntegrationIndex": index })
        }
        function onRequestCallFlowControl() { root.setCurrentIndex(19) }
        function onCfcClicked() { root.setCurrentIndex(13) }
        function onUserDetailsEditClicked() { root.setCurrentIndex(14, { "edit": true }) }
        function onRequestNewContact(initNumber) {
            root.setCurrentIndex(14, { "initNumber": initNumber })
        }
        function onRequestSoundFiles() { root.setCurrentIndex(18) }
        function onRequestOpeningHours() { root.setCurrentIndex(20) }
        function onRequestUserDetails() { root.setCurrentIndex(11) }
        function onRequestChatDetails() { root.setCurrentIndex(4) }
        function onRequestWebchatHistoryDetails() { root.setCurrentIndex(17) }
        function onSwitchToContactsList() { listSwitcher.showTab(0) }
    }
    Instantiator {
        model: ["Ctrl+Return", "Shift+Return", "Ctrl+Enter", "Shift+Enter"]

        Shortcut {
            required property string modelData

            sequence: modelData
            enabled: root.models.selectedContact !== null && listSwitcher.currentIndex === 0
                     && !window.hotkeyCapturing && root.moduleName !== "sms"
            onActivated: root.modules.chats.qmlStartChatWithSingleUser(root.models.selectedContact.id)
        }
    }

    // Live calls, and under them the web chats, which start 5 px above the end of the calls.
    Item {
        id: topStrip

        z: 2
        width: parent.width
        height: webchats.y + webchats.height
        visible: height > 0

        CallsUi.MovableCalls {
            id: movableCalls

            width: parent.width
            height: implicitHeight
            globalRoot: rootPage
            onClicked: call => {
                root.models.selectedCall = call
                listSwitcher.showTab(3)
            }
            onAcceptTransferClicked: listSwitcher.showTab(3)
            onCancelTransferClicked: listSwitcher.showTab(3)
        }
        Webchat.Webchats {
            id: webchats

            y: Math.max(movableCalls.height - 5, 0)
            width: parent.width
            height: implicitHeight
        }
    }
    Item {
        id: lists

        anchors.top: topStrip.bottom
        anchors.bottom: parent.bottom
        width: 360

        AppWindow.ListSwitcher {
            id: listSwitcher

            objectName: "listSwitcher"
            width: parent.width
            onCurrentIndexChanged: {
                if (root.sharedUser?.allCallersAsDefaultView)
                    root.setCurrentIndex(16)
                else if (currentIndex === 3)
                    root.setCurrentIndex(1)
                else if (currentIndex === 2)
                    root.setCurrentIndex(0)
                else if (currentIndex === 1)
                    root.setCurrentIndex(4)
            }
        }
        StackLayout {
            anchors.top: listSwitcher.bottom
            anchors.bottom: parent.bottom
            width: parent.width
            currentIndex: listSwitcher.currentIndex

            Contacts {
                enableDragAndDrop: root.moduleName === "sms"
            }
            Chats {}
            Queues {
                onShowQueueDetails: root.setCurrentIndex(0)
                onShowAllCallersClicked: root.setCurrentIndex(16)
            }
            Calls {}
        }
    }
    Rectangle {
        id: separator

        anchors.top: topStrip.bottom
        anchors.bottom: parent.bottom
        x: lists.width
        width: 1
        color: window.isCollapsed ? "transparent" : CurrentStyle.object.lineStyle.normalColor
    }
    Loader {
        id: moduleArea

        property int currentIndex: -1
        property int previousIndex: -1

        objectName: "moduleArea"
        anchors.top: topStrip.bottom
        anchors.bottom: parent.bottom
        x: separator.x + 1
        width: Math.max(parent.width - x, 0)
        visible: width > 0
        onItemChanged: {
            ZOVApplication.currentModuleObjectName = item ? item.objectName : ""
            window.currentModuleTitle = item && item.title !== undefined ? item.title : ""
        }

        Connections {
            target: moduleArea.item
            ignoreUnknownSignals: true

            function onClose(previousModuleName, initData) {
                const name = moduleArea.item.objectName
                // The module ends here, after its own signal has been handled.
                Qt.callLater(root.moduleClosed, name, previousModuleName, initData)
            }
        }
    }
    // Covers the module area while the window slims down or grows back.
    Rectangle {
        id: mask

        anchors.top: topStrip.bottom
        anchors.bottom: parent.bottom
        x: moduleArea.x
        width: Math.max(parent.width - x, 0)
        color: CurrentStyle.object.module.backgroundColor1
        opacity: 0
        visible: opacity > 0

        // A dashboard made in the slim window starts covered.
        Component.onCompleted: opacity = root.localUser?.windowSlim ? 1 : 0

        SequentialAnimation {
            id: slimIn

            NumberAnimation { target: mask; property: "opacity"; to: 1; duration: 250 }
            ScriptAction { script: window.collapse() }
        }
        NumberAnimation {
            id: slimOut

            target: mask
            property: "opacity"
            to: 0
            duration: 250
        }
        Connections {
            target: root.localUser

            function onWindowSlimChanged() {
                if (root.localUser?.windowSlim) {
                    slimOut.stop()
                    slimIn.restart()
                }
            }
        }
        Connections {
            target: window

            function onExpandingFinished() {
                slimIn.stop()
                slimOut.restart()
            }
        }
    }
}
