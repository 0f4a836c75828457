import QtQuick
import QtQuick.Controls as QQC
import Styles
import ui.Components as Components
import ui.ModuleSpecificComponents.AppWindow as AppWindow

// The operator dashboard of the fullscreen mode: the live calls on top; at the left the contacts
// over one module pane, at the right the queues over the callers and history.
Rectangle {
    id: root

    readonly property var modules: ZOVApplication.modules
    readonly property string moduleName: pane.item ? pane.item.objectName : ""
    property alias pane: pane
    property alias contacts: contacts
    // The right edge of the left column: the top bar's search bar ends there.
    readonly property real columnBorder: columns.x + leftColumn.x + leftColumn.width

    function load(url, initData) {
        pane.setSource(url.indexOf(":") >= 0 ? url : "qrc:///ui/Modules/" + url,
                       initData ? initData : {})
    }

    // Empties the pane; the contacts take the column again.
    function closeModule() {
        pane.source = ""
        sideMenu.uncheck()
    }

    function showSideMenuModule(buttonId) {
        const files = {
            "voicemails": "VoicemailsAndRecordings.qml", "history": "History.qml",
            "automations": "Automations.qml", "sms": "Sms.qml", "preferences": "Preferences.qml",
            "company": "Company.qml", "scheduler": "qrc:///ui/FullscreenModules/UserDetails.qml",
            "chats": "qrc:///ui/FullscreenModules/Chats.qml"
        }
        if (files[buttonId])
            load(files[buttonId])
    }

    // Where a module's own close leads.
    function moduleClosed(name, previousModuleName, initData) {
        switch (name) {
        case "scheduleDetails":
            return load("qrc:///ui/FullscreenModules/UserDetails.qml")
        case "transcriptionSummary":
            return load("History.qml")
        case "exceptionDetails":
            return load("Scheduler.qml")
        case "automationDetails":
        case "integrationDetails":
            return load("Automations.qml")
        case "callFlowControlDetails":
            return load("CallFlowControl.qml")
        case "soundFilesCreator":
            return load(previousModuleName === "exceptionDetails" ? "ExceptionDetails.qml"
                                                                  : "SoundFiles.qml", initData)
        case "contactCreator":
            return closeModule()
        case "soundFiles":
        case "callFlowControl":
        case "openingHours":
            return load("Company.qml")
        }
    }

    objectName: "operatorDashboard"
    color: CurrentStyle.object.module.backgroundColor3

    Binding {
        target: root.modules.chats
        property: "isModuleVisible"
        value: root.moduleName === "chats"
    }
    AppWindow.KeyboardTransfers {
        operatorMode: true
    }
    Connections {
        target: sideMenu

        function onItemClicked(buttonId) {
            root.showSideMenuModule(buttonId)
        }
    }
    Connections {
        target: root.modules.chats

        function onOpenView() {
            root.load("qrc:///ui/FullscreenModules/Chats.qml")
        }
    }
    Connections {
        target: globalSignals

        function onRequestCallFlowControl() { root.load("CallFlowControl.qml") }
        function onRequestSoundFiles() { root.load("SoundFiles.qml") }
        function onTranscriptionSummaryRequest() { root.load("TranscriptionSummary.qml") }
        function onRequestOpeningHours() { root.load("OpeningHours.qml") }
        function onCfcClicked() { root.load("CallFlowControlDetails.qml") }
        function onRequestWebchatHistoryDetails() { root.load("WebchatHistoryDetails.qml") }
        function onRequestNewContact(initNumber, origin) {
            root.load("ContactCreator.qml", { "initNumber": initNumber, "origin": origin })
        }
        function onIntegrationClicked(index) {
            root.load("IntegrationDetails.qml", { "selectedIntegrationIndex": index })
        }
        function onAutomationClicked() { root.load("AutomationDetails.qml", { "edit": true }) }
        function onCreateAutomation() { root.load("AutomationDetails.qml", { "edit": false }) }
        function onSoundFileCreatorRequest(name, state) {
            root.load("SoundFilesCreator.qml", { "parentModuleObjectName": name, "parentState": state })
        }
        function onRequestScheduler(initData) {
            root.load("qrc:///ui/FullscreenModules/Scheduler.qml", initData)
        }
        function onRequestUserDetails() { sideMenu.check("scheduler") }
        function onTbrScheduleClicked() { root.load("ExceptionDetails.qml", { "initSchedule": true }) }
        function onCreateException(startDate, endDate) {
            root.load("ExceptionDetails.qml", { "initStartDate": startDate, "initEndDate": endDate })
        }
        function onScheduleClicked() { root.load("ScheduleDetails.qml", { "initSchedule": true }) }
        function onCreateSchedule(startDate, endDate) {
            root.load("ScheduleDetails.qml", { "initStartDate": startDate, "initEndDate": endDate })
        }
        function onInitSms(dstNumber) {
            root.load("Sms.qml", { "editorNumbersString": dstNumber, "editorExpanded": true })
        }
    }

    Calls {
        id: calls

        width: parent.width
        height: implicitHeight
        visible: height > 0
        globalRoot: rootPage
    }
    Row {
        id: columns

        anchors.top: calls.bottom
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.margins: 4
        spacing: 4

        Rectangle {
            id: leftColumn

            objectName: "leftColumn"
            width: (parent.width - parent.spacing) / 2
            height: parent.height
            radius: 5
            color: CurrentStyle.object.module.backgroundColor1
            clip: true

            Components.Splitter {
                id: leftSplitter

                // The contacts' height: the whole column without a module, half of it (260 for the
                // scheduler) with one; a dragged handle keeps its place.
                readonly property real fullHeight: height - handleWidth
                readonly property real moduleHeight: sideMenu.currentButtonId === "scheduler"
                                                     ? 260 : height / 2

                anchors.fill: parent
                onFullHeightChanged: if (!pane.item) contacts.wantedHeight = fullHeight

                Contacts {
                    id: contacts

                    // The height that the animations move; a dragged handle sets the pane's own.
                    property real wantedHeight: 0

                    QQC.SplitView.minimumHeight: 52
                    onWantedHeightChanged: contacts.QQC.SplitView.preferredHeight = wantedHeight
                }
                Item {
                    QQC.SplitView.fillHeight: true

                    Components.ModuleHeader {
                        id: header

                        objectName: "paneHeader"
                        width: parent.width
                        text: pane.item && pane.item.title !== undefined ? pane.item.title
                                                                         : qsTr("No module selected")
                        closeButtonVisible: pane.item !== null
                        onCloseClicked: root.closeModule()
                    }
                    Loader {
                        id: pane

                        objectName: "modulePane"
                        anchors.top: header.bottom
                        anchors.bottom: parent.bottom
                        width: parent.width
                        onItemChanged: {
                            ZOVApplication.currentModuleObjectName = item ? item.objectName : ""
                            contactsHeight.to = item ? leftSplitter.moduleHeight : leftSplitter.fullHeight
                            contactsHeight.restart()
                        }

                        Connections {
                            target: pane.item
                            ignoreUnknownSignals: true

                            function onClose(previousModuleName, initData) {
                                Qt.callLater(root.moduleClosed, pane.item.objectName,
                                             previousModuleName, initData)
                            }
                        }
                    }
                }
            }
            NumberAnimation {
                id: contactsHeight

                target: contacts
                property: "wantedHeight"
                duration: 100
            }
        }
        Rectangle {
            width: (parent.width - parent.spacing) / 2
            height: parent.height
            radius: 5
            color: CurrentStyle.object.module.backgroundColor1
            clip: true

            Components.Splitter {
                anchors.fill: parent

                QueuesAndMembers {
                    QQC.SplitView.preferredHeight: parent.height / 2
                    QQC.SplitView.minimumHeight: implicitHeight
                }
                CallersAndHistory {
                    QQC.SplitView.fillHeight: true
                    QQC.SplitView.minimumHeight: implicitHeight
                }
            }
        }
    }
}
