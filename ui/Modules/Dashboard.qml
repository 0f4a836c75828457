import QtQuick
import QtQml
import QtQuick.Layouts
import Styles
import zov.enums
import ui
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

    // The module of each side-menu item, with its start values.
    readonly property var sideMenuModules: ({
        "voicemails": [ModuleIndex.voicemailsAndRecordings], "history": [ModuleIndex.history],
        "scheduler": [ModuleIndex.scheduler, { "initCurrent": true }],
        "automations": [ModuleIndex.automations], "sms": [ModuleIndex.sms],
        "preferences": [ModuleIndex.preferences], "company": [ModuleIndex.company]
    })

    function setCurrentIndex(index, initData) {
        if (index === moduleArea.currentIndex)
            return
        moduleArea.setSource("qrc:///ui/Modules/" + ModuleIndex.files[index],
                             initData ? initData : {})
        moduleArea.previousIndex = moduleArea.currentIndex
        moduleArea.currentIndex = index
        if (ModuleIndex.withoutSideMenuItem.indexOf(index) >= 0)
            sideMenu.uncheck()
    }

    function showDefaultModule() {
        setCurrentIndex(sharedUser?.allCallersAsDefaultView ? ModuleIndex.allCallers
                                                            : ModuleIndex.queueDetails)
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
            return setCurrentIndex(ModuleIndex.history)
        case "scheduleDetails":
        case "exceptionDetails":
            return setCurrentIndex(ModuleIndex.scheduler, initData)
        case "automationDetails":
            return setCurrentIndex(ModuleIndex.automations, { "selectedTabIndex": 1 })
        case "userDetails":
            return globalSignals.requestDefaultModule()
        case "callFlowControlDetails":
            return setCurrentIndex(moduleArea.previousIndex)
        case "integrationDetails":
            return setCurrentIndex(ModuleIndex.automations, { "selectedTabIndex": 0 })
        case "webchatHistoryDetails":
            return setCurrentIndex(ModuleIndex.history, { "selectedTabIndex": 1 })
        case "soundFilesCreator":
            if (previousModuleName === "soundFiles")
                return setCurrentIndex(ModuleIndex.soundFiles, initData)
            if (previousModuleName === "exceptionDetails")
                return setCurrentIndex(ModuleIndex.exceptionDetails, initData)
            return
        case "contactCreator":
            if (moduleArea.previousIndex >= 0)
                return setCurrentIndex(moduleArea.previousIndex)
            return globalSignals.requestDefaultModule()
        case "callFlowControl":
        case "soundFiles":
        case "openingHours":
            return setCurrentIndex(ModuleIndex.company)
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

        function onItemClicked(buttonId) { root.showSideMenuModule(buttonId) }
    }
    Connections {
        target: root.modules.calls

        function onShowInteractions() { root.setCurrentIndex(ModuleIndex.callDetails) }
    }
    Connections {
        target: root.modules.chats

        function onOpenView() { root.setCurrentIndex(ModuleIndex.chatDetails) }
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
            root.setCurrentIndex(ModuleIndex.sms,
                                 { "editorNumbersString": dstNumber, "editorExpanded": true })
        }
        function onTranscriptionSummaryRequest(initData) {
            root.setCurrentIndex(ModuleIndex.transcriptionSummary, initData)
        }
        function onScheduleClicked() {
            root.setCurrentIndex(ModuleIndex.scheduleDetails, { "initSchedule": true })
        }
        function onTbrScheduleClicked() {
            root.setCurrentIndex(ModuleIndex.exceptionDetails, { "initSchedule": true })
        }
        function onRequestScheduler(initData) {
            root.setCurrentIndex(ModuleIndex.scheduler, initData)
        }
        function onSoundFileCreatorRequest(name, state) {
            root.setCurrentIndex(ModuleIndex.soundFilesCreator,
                                 { "parentModuleObjectName": name, "parentState": state })
        }
        function onCreateSchedule(startDate, endDate) {
            root.setCurrentIndex(ModuleIndex.scheduleDetails,
                                 { "initStartDate": startDate, "initEndDate": endDate })
        }
        function onCreateException(startDate, endDate) {
            root.setCurrentIndex(ModuleIndex.exceptionDetails,
                                 { "initStartDate": startDate, "initEndDate": endDate })
        }
        function onCreateAutomation() {
            root.setCurrentIndex(ModuleIndex.automationDetails, { "edit": false })
        }
        function onAutomationClicked() {
            root.setCurrentIndex(ModuleIndex.automationDetails, { "edit": true })
        }
        function onIntegrationClicked(index) {
            root.setCurrentIndex(ModuleIndex.integrationDetails,
                                 { "selectedIntegrationIndex": index })
        }
        function onRequestCallFlowControl() { root.setCurrentIndex(ModuleIndex.callFlowControl) }
        function onCfcClicked() { root.setCurrentIndex(ModuleIndex.callFlowControlDetails) }
        function onUserDetailsEditClicked() {
            root.setCurrentIndex(ModuleIndex.contactCreator, { "edit": true })
        }
        function onRequestNewContact(initNumber, origin) {
            root.setCurrentIndex(ModuleIndex.contactCreator,
                                 { "initNumber": initNumber, "origin": origin })
        }
        function onRequestSoundFiles() { root.setCurrentIndex(ModuleIndex.soundFiles) }
        function onRequestOpeningHours() { root.setCurrentIndex(ModuleIndex.openingHours) }
        function onRequestUserDetails() { root.setCurrentIndex(ModuleIndex.userDetails) }
        function onRequestChatDetails() { root.setCurrentIndex(ModuleIndex.chatDetails) }
        function onRequestWebchatHistoryDetails() {
            root.setCurrentIndex(ModuleIndex.webchatHistoryDetails)
        }
        function onSwitchToContactsList() { listSwitcher.showTab(ModuleIndex.contactsList) }
    }
    Instantiator {
        model: ["Ctrl+Return", "Shift+Return", "Ctrl+Enter", "Shift+Enter"]

        Shortcut {
            required property string modelData

            sequence: modelData
            enabled: root.models.selectedContact !== null
                     && listSwitcher.currentIndex === ModuleIndex.contactsList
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
                listSwitcher.showTab(ModuleIndex.callsList)
            }
            onAcceptTransferClicked: listSwitcher.showTab(ModuleIndex.callsList)
            onCancelTransferClicked: listSwitcher.showTab(ModuleIndex.callsList)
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
                    root.setCurrentIndex(ModuleIndex.allCallers)
                else if (currentIndex === ModuleIndex.callsList)
                    root.setCurrentIndex(ModuleIndex.callDetails)
                else if (currentIndex === ModuleIndex.queuesList)
                    root.setCurrentIndex(ModuleIndex.queueDetails)
                else if (currentIndex === ModuleIndex.chatsList)
                    root.setCurrentIndex(ModuleIndex.chatDetails)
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
                onShowQueueDetails: root.setCurrentIndex(ModuleIndex.queueDetails)
                onShowAllCallersClicked: root.setCurrentIndex(ModuleIndex.allCallers)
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

        NumberAnimation {
            id: slimIn

            target: mask
            property: "opacity"
            to: 1
            duration: 250
            // A handler rather than a ScriptAction, which warns when the dashboard goes first.
            onFinished: window.collapse()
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
