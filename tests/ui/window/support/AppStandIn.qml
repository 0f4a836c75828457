import QtQuick
import zov.test

// Stands in for the application object (ZOVApplication) in the main window's tests: the
// registries, managers, settings and session objects that the window reads, each with the
// state the tests set. Every call the window makes is reported as invoked(name, args).
QtObject {
    id: app

    property int currentStyleIndex: 0
    property string serverHost: "http://127.0.0.1:9"
    property bool isWindowActive: false
    property string currentModuleObjectName: ""
    property string currentSubmoduleObjectName: ""
    property QtObject primaryScreen: QtObject {
        property rect availableGeometry: Qt.rect(0, 0, 1280, 800)
    }

    signal invoked(string name, var args)
    signal styleChanged
    signal requestShowNotification(string id, string type, int timeout, var data)
    signal requestRemoveNotification(string id)
    signal notificationUiEvent(string itemId, string itemType, var data)

    function restart(removeSettings) { invoked("restart", [removeSettings === true]) }
    function logout() { invoked("logout", []) }
    function raiseAndActivate() { invoked("raiseAndActivate", []) }
    function setStyle(index) {
        invoked("setStyle", [index])
        currentStyleIndex = index
        settings.lastSelectedStyle = index
        styleChanged()
    }
    function setClipboardText(text) { invoked("setClipboardText", [text]) }
    function serviceImage(path) { return serverHost + path }

    // Back to the state of a fresh start with one known account.
    function reset() {
        currentStyleIndex = 0
        currentModuleObjectName = ""
        websocket.connected = false
        connectionManager.connected = false
        osServices.hibernated = false
        saml.blocked = false
        permissions.smsEditorPermitted = false
        permissions.desktopOperatorPermitted = false
        permissions.soundFilesPermission = 0
        permissions.commonContactsPermission = 0
        permissions.changingUsersProfilePermitted = false
        modules.contactCreator.contactName = ""
        modules.contactCreator.commonContact = false
        modules.contactCreator.departmentContact = false
        modules.contactCreator.departmentId = ""
        modules.sms.pageFailed = false
        modules.queues.noteDrafts = ({})
        models.contactsModel.currentModel.clearItems()
        settings.autoLogin = false
        settings.secretsRestored = true
        settings.lastSelectedStyle = 0
        settings.lastSelectedLanguage = ""
        osServices.inStartup = false
        modules.updater.changelog = ""
        modules.updater.newVersionDetected = false
        modules.updater.latestVersion = null
        models.languages.clearItems()
        for (const name of ["English", "Svenska", "Deutsch"]) {
            const language = languageComponent.createObject(app, { "label": name })
            language["id"] = name.toLowerCase()
            models.languages.add(language)
        }
        settings.lastSelectedLogin = "anna@demo.test"
        settings.selectedUserShared = sharedAnna
        settings.selectedUserLocal = localAnna
        for (const user of [sharedAnna, sharedBert]) {
            user.fullscreenMode = false
            user.enableAnimations = false
            user.allCallersAsDefaultView = false
            user.stayOnTop = false
            user.appMinimizeOnClose = false
            user.appMinimizeOnCallHangup = false
            user.appRaiseOnIncomingCall = false
            user.appRaiseOnOutgoingCall = false
            user.tutorialViewed = true
            user.language = ""
            user.showInteractionsTrigger = "never"
        }
        sharedAnna.refreshToken = "stored-token"
        localAnna.windowSlim = false
        localAnna.windowGeometry = Qt.rect(-1, -1, 944, 754)
        localAnna.windowScreenId = ""
        localAnna.windowVisibility = 2
        modules.auth.status = 0
        modules.calls.transcriptionStarted = false
        modules.chats.isModuleVisible = false
        modules.openingHours.isModuleVisible = false
        modules.scheduler.tbrSchedules = true
        modules.scheduler.selectedContact = null
        modules.scheduler.viewMode = 1
        models.searchText = ""
        models.calls.clearItems()
        modules.calls.inactiveCalls.clearItems()
        models.outgoingCalls.clearItems()
        models.queuesOwnCallers.clearItems()
        models.cfc.clearItems()
        models.phoneDevices.clearItems()
        models.outgoingNumbers.clearItems()
        models.pendingCmdlActions.clearItems()
        models.callHistory.clearItems()
        models.selectedTranscription = null
        modules.history.allRowsCount = 0
        modules.history.showType = "all"
        modules.history.searchText = ""
        models.timeBasedRoutings.clearItems()
        models.selectedCall = null
        models.selectedContact = null
        models.contactDragTarget = null
        models.draggingCall = null
        models.selectedQueue = null
        models.selectedChat = null
        models.reservedWebchatSessions.clearItems()
        models.webchatSessionHistory.clearItems()
        models.nextWaitingWebchatSession = null
        models.selectedWebchatSession = null
        models.selectedWebchatSessionHistory = null
        models.chats.clearItems()
        models.visibleChats.clearItems()
        integrations.gptIntegration.responsesCount = 0
        integrations.blocked = false
        models.selectedPhoneDevice = null
        models.selectedOutgoingNumber = null
        models.previousSelectedOutgoingNumber = null
        models.unreadRecordingsCount = 0
        models.unreadVoicemailsCount = 0
        models.unreadTicketsCommonCount = 0
        models.unreadMissedCallsCount = 0
        models.unreadChatMessagesCount = 0
        models.unreadWebchatMessagesCount = 0
        ownUser.callWaiting = false
        ownUser.hideNumber = false
        ownUser.allNumbers.clearItems()
        ownUser.emails.clearItems()
        ownUser.customFields.clearItems()
        ownUser.searchTags.clearItems()
    }

    property QtObject websocket: QtObject {
        property bool connected: false
    }
    property QtObject connectionManager: QtObject {
        property bool connected: false

        signal tfaCodeRequired(string username, string password)
    }
    property QtObject osServices: QtObject {
        property bool hibernated: false
        property bool inStartup: false

        function isInStartup() { return inStartup }
        function unmountParleonVolumes() { app.invoked("unmountParleonVolumes", []) }
        function runProcessDetached(fileName, args) {
            app.invoked("runProcessDetached", [fileName, args])
            return true
        }
        function addToStartup(yes) {
            app.invoked("addToStartup", [yes])
            inStartup = yes
        }
    }
    property QtObject saml: QtObject {
        property bool blocked: false

        signal connectionFailed

        function login(email) { app.invoked("saml.login", [email]) }
    }
    property QtObject restAPIManager: QtObject {
        function sendLog(text) { app.invoked("sendLog", [text]) }
    }
    property QtObject permissions: QtObject {
        property bool smsEditorPermitted: false
        property bool desktopOperatorPermitted: false
        property int soundFilesPermission: 0

        property int commonContactsPermission: 0
        property bool changingUsersProfilePermitted: false

        function canRead(permission) { return (permission & 2) !== 0 }
        function canCreate(permission) { return (permission & 1) !== 0 }
        function canUpdate(permission) { return (permission & 4) !== 0 }
        function canDelete(permission) { return (permission & 8) !== 0 }
    }
    property QtObject sip: QtObject {
        signal error(int code, int status, string title, string reason, string data)
        signal voiceStrengthLevelChanged(real level)

        function setMicrophoneTesterEnabled(yes) { app.invoked("sip.setMicrophoneTesterEnabled", [yes]) }
    }
    property QtObject headsetsManager: QtObject {
        property bool isHeadsetConnected: false
    }

    // Real preference trees of two accounts, set by the test setup: "anna" (selected, with a
    // stored token) and "bert", and the local tree of "anna".
    property QtObject sharedAnna: null
    property QtObject sharedBert: null
    property QtObject localAnna: null
    property QtObject accounts: null

    property QtObject settings: QtObject {
        property bool autoLogin: false
        property bool secretsRestored: true
        property string lastSelectedLogin: "anna@demo.test"
        property int lastSelectedStyle: 0
        property string lastSelectedLanguage: ""
        property QtObject selectedUserShared: app.sharedAnna
        property QtObject selectedUserLocal: app.localAnna
        readonly property QtObject usersShared: app.accounts

        function selectUserShared(id) {
            app.invoked("selectUserShared", [id])
            selectedUserShared = id === "bert" ? app.sharedBert : app.sharedAnna
        }
        function selectUserLocal(id) { app.invoked("selectUserLocal", [id]) }
        function removeCurrentAccount() { app.invoked("removeCurrentAccount", []) }
    }

    readonly property QtObject ownUser: QtObject {
        property string id: "7_user"
        property string baseId: "7"
        property string avatarId: ""
        property string textNote: ""
        property string creatorId: ""
        property string origin: ""
        property string department: "Sales"
        property bool isContact: false
        property bool isCommon: false
        property bool containsProfileException: false
        property int status: 0
        property string selectedProfileScheduleId: ""
        property string operatorNote: ""
        property string operatorNoteText: ""
        property QtObject nextEvent: null
        property StandInList avatars: StandInList {}
        property StandInList profiles: StandInList {}
        property StandInList allNumbers: StandInList {}
        property StandInList emails: StandInList {}
        property StandInList customFields: StandInList {}
        property StandInList searchTags: StandInList {}
        property string name: "Anna"
        property string surname: "Berg"
        property string extension: "201"
        property bool isUser: true
        property bool callWaiting: false
        property bool hideNumber: false
        property bool transcriptionEnabled: true
        property QtObject selectedAvatar: null
        property QtObject activeSchedule: null
        property int selectedProfileType: 0
        property QtObject selectedProfile: null

        function firstNumber() { return "+46701234567" }
        function firstEmail() { return "anna.berg@demo.test" }
        function requestCallWaiting(yes) { app.invoked("requestCallWaiting", [yes]) }
        function requestHideNumber(yes) { app.invoked("requestHideNumber", [yes]) }
        function requestOperatorNote() { app.invoked("requestOperatorNote", []) }
        function requestOperatorNoteUpdate(text) { app.invoked("requestOperatorNoteUpdate", [text]) }
        function toggleProfileException() { app.invoked("toggleProfileException", []) }
    }

    property QtObject models: QtObject {
        property string searchText: ""
        property StandInList calls: StandInList {}
        property StandInList outgoingCalls: StandInList {}
        property StandInList queuesOwnCallers: StandInList {}
        property StandInList queues: StandInList {}
        property StandInList visibleQueues: StandInList {}
        property StandInList queuesCallers: StandInList {}
        property StandInList allQueuesHistory: StandInList {}
        property StandInList allQueuesWebchatsHistory: StandInList {}
        property StandInList omnigroups: StandInList {}
        property StandInList cfc: StandInList {}
        property StandInList timeBasedRoutings: StandInList {}
        property StandInList soundFiles: StandInList {}
        property QtObject selectedCfc: null
        property QtObject selectedTimeBasedRouting: null
        property QtObject selectedTbrSchedule: null
        property StandInList profiles: StandInList {}
        property StandInList ownProfiles: StandInList {}
        property StandInList phoneDevices: StandInList {}
        property StandInList outgoingNumbers: StandInList {}
        property StandInList pendingCmdlActions: StandInList {}
        property StandInList inputAudioDevices: StandInList {}
        property StandInList outputAudioDevices: StandInList {}
        property StandInList qtRingAudioDevices: StandInList {}
        property StandInList callHistory: StandInList {}
        property QtObject selectedTranscription: null
        property var selectedCall: null
        property var selectedContact: null
        property var contactDragTarget: null
        property var selectedQueue: null
        property StandInList chats: StandInList {}
        property StandInList visibleChats: StandInList {}
        property var selectedChat: null
        property QtObject selectedPhoneDevice: null
        property QtObject selectedOutgoingNumber: null
        property QtObject previousSelectedOutgoingNumber: null
        readonly property QtObject ownUser: app.ownUser
        property int unreadRecordingsCount: 0
        property int unreadVoicemailsCount: 0
        property int unreadTicketsCommonCount: 0
        property int unreadMissedCallsCount: 0
        property int unreadChatMessagesCount: 0
        property int unreadWebchatMessagesCount: 0
        property StandInList reservedWebchatSessions: StandInList {}
        property StandInList webchatSessionHistory: StandInList {}
        property var nextWaitingWebchatSession: null
        property var selectedWebchatSession: null
        property var selectedWebchatSessionHistory: null

        function qmlSetSelectedWebchatSessionHistory(entry, list) {
            app.invoked("qmlSetSelectedWebchatSessionHistory", [entry, list])
            selectedWebchatSessionHistory = entry
        }
        property QtObject contactsModel: QtObject {
            property StandInList master: StandInList {}
            property StandInList currentModel: StandInList {}
            property StandInList popupModel: StandInList {}
            property string popupSearchText: ""
            property bool popupShowMembersOnly: false

            signal collapsedDepartmentsChanged

            function update() { app.invoked("contactsModel.update", []) }
            function sortAndUpdate(reload) { app.invoked("contactsModel.sortAndUpdate", [reload]) }
            function expandFolder(yes, header) { app.invoked("contactsModel.expandFolder", [yes, header]) }
            function collapseDepartment(yes, id) {
                app.invoked("contactsModel.collapseDepartment", [yes, id])
            }
            function nextContactId(id) { return "" }
            function prevContactId(id) { return "" }
            function updatePopupModel() { app.invoked("contactsModel.updatePopupModel", []) }
            function clearPopupMembersModel() { app.invoked("contactsModel.clearPopupMembersModel", []) }
        }
        property StandInList languages: StandInList {}
        property StandInList voicemails: StandInList {}
        property StandInList recordings: StandInList {}
        property StandInList smsMessages: StandInList {}
        property StandInList messageTemplates: StandInList {}
        property var selectedVoicemail: null
        property var draggingContact: null
        property var draggingCall: null

        function selectLanguage(id) { app.invoked("selectLanguage", [id]) }
    }

    property QtObject modules: QtObject {
        property QtObject audioPreferences: QtObject {
            property int selectedInputDeviceId: -1
            property int selectedOutputDeviceId: -2
            property string selectedQtRingDeviceId: ""
            property bool isRingTonePlaying: false

            signal updateAudioDevices

            function qmlSetDefaultInputAudioDevice(id) { app.invoked("audio.input", [id]) }
            function qmlSetDefaultOutputAudioDevice(id) { app.invoked("audio.output", [id]) }
            function qmlSetDefaultQtRingAudioDevice(id) { app.invoked("audio.ring", [id]) }
            function qmlPlayRingTone() { isRingTonePlaying = true }
            function qmlStopRingTone() { isRingTonePlaying = false }
        }
        property QtObject auth: QtObject {
            property int status: 0

            function init() { app.invoked("auth.init", []) }
            // As the module: every login starts at None and says so, also when it was None.
            function login(username, password) {
                app.invoked("auth.login", [username, password])
                status = 0
                statusChanged()
            }
            function tfaLogin(username, password, code) {
                app.invoked("auth.tfaLogin", [username, password, code])
            }
        }
        property QtObject calls: QtObject {
            property bool transcriptionStarted: false
            property QtObject markToDial: QtObject {
                property bool available: true
            }

            signal newIncomingCall
            signal showInteractions(string reason)
            signal callFailed(string message)

            property StandInList inactiveCalls: StandInList {}

            function call(number, device) { app.invoked("calls.call", [number]) }
            function placeTestCall(number) { app.invoked("calls.placeTestCall", [number]) }
            function qmlAnswerSelectedOrFirstIncomingCall() { app.invoked("calls.answerFirst", []) }
            function qmlHangupSelectedOrFirstCall() { app.invoked("calls.hangupFirst", []) }
        }
        property QtObject chats: QtObject {
            property bool isModuleVisible: false

            signal openView
            signal unreadMessageReceived
            signal messageFailed(string message)
            signal unsentWaiting(string roomId)
            signal unsentDropped

            function holdUnsent(roomId, text) { return false }
            function takeUnsent(roomId) { return "" }
            function qmlStartChatWithSingleUser(id) { app.invoked("startChat", [id]) }
            function qmlStartChatWithUsers(ids) { app.invoked("chats.startWithUsers", [ids]) }
            function nextChatId(id) { return "" }
            function prevChatId(id) { return "" }
            function qmlSendMessage(room, text) { app.invoked("chats.send", [text]) }
            function qmlUpdateMessage(id, text) { app.invoked("chats.update", [id, text]) }
            function qmlRemoveMessage(id) { app.invoked("chats.remove", [id]) }
        }
        property QtObject history: QtObject {
            property int allRowsCount: 0
            property string showType: "all"
            property string searchText: ""

            function qmlResetMissedCallsCounter() { app.invoked("resetMissedCalls", []) }
            function requestNextRows() { app.invoked("history.requestNextRows", []) }
            function qmlRemoveCallHistory(row) { app.invoked("history.remove", [row]) }
            function qmlRemoveAll() { app.invoked("history.removeAll", []) }
        }
        property QtObject transcriptions: QtObject {
            property bool failed: false

            function requestTranscription(id) { app.invoked("transcriptions.request", [id]) }
            function qmlRemoveTranscription(id) { app.invoked("transcriptions.remove", [id]) }
        }
        property QtObject scheduler: QtObject {
            property bool tbrSchedules: true
            property QtObject selectedContact: null
            property QtObject selectedSchedule: null
            property int viewMode: 1
            property int weekNumber: 53
            property int currentWeekNumber: 53
            property date beginOfWeek: new Date(2026, 11, 28)
            property date endOfWeek: new Date(2027, 0, 3, 23, 59, 59, 999)
            property date beginOfMonth: new Date(2026, 11, 1)
            property date currentMonth: new Date(2026, 11, 1)
            property date firstVisibleMonthDay: new Date(2026, 10, 30)
            property StandInList weekSchedules: StandInList {}
            property StandInList monthSchedules: StandInList {}

            function setCurrentWeek() { app.invoked("scheduler.setCurrentWeek", []) }
            function setPrevWeek() { app.invoked("scheduler.setPrevWeek", []) }
            function setNextWeek() { app.invoked("scheduler.setNextWeek", []) }
            function setCurrentMonth() { app.invoked("scheduler.setCurrentMonth", []) }
            function setPrevMonth() { app.invoked("scheduler.setPrevMonth", []) }
            function setNextMonth() { app.invoked("scheduler.setNextMonth", []) }
            function refreshView() { app.invoked("scheduler.refreshView", []) }

            function qmlCreateSchedule(profile, from, to, till, repeat, every, description) {
                app.invoked("createSchedule", [profile, from, to, till, repeat, every, description])
            }
        }
        property QtObject contacts: QtObject {
            signal ownUserIsHidden
        }
        property QtObject contactCreator: QtObject {
            property string contactName: ""
            property bool commonContact: false
            property bool departmentContact: false
            property string departmentId: ""
            property StandInList numbers: StandInList {}
            property StandInList emails: StandInList {}
            property StandInList tags: StandInList {}
            property StandInList customFields: StandInList {}

            signal saved
            signal saveFailed
            signal earlierSaveFailed(string name)

            function qmlCreateField(type, value) { app.invoked("creator.createField", [type, value]) }
            function qmlRemoveField(field) { app.invoked("creator.removeField", [field]) }
            function qmlEditSelectedContact() { app.invoked("creator.edit", []) }
            function send() { app.invoked("creator.send", []) }
            function update() { app.invoked("creator.update", []) }
            function reset() { app.invoked("creator.reset", []) }
        }
        property QtObject userDetails: QtObject {
            signal removeContactFailed(string name)

            function qmlCreateField(contact, type, value) {
                app.invoked("userDetails.createField", [contact, type, value])
            }
            function qmlRemoveField(contact, field) {
                app.invoked("userDetails.removeField", [contact, field])
            }
            function qmlPatchContact(contact, name, surname, note) {
                app.invoked("userDetails.patchContact", [contact, name, surname, note])
            }
            function qmlPatchAvatar(avatar, active) {
                app.invoked("userDetails.patchAvatar", [avatar, active])
            }
            function qmlUploadAvatar(url) { app.invoked("userDetails.uploadAvatar", [url]) }
            function qmlRemoveCurrentAvatar() { app.invoked("userDetails.removeCurrentAvatar", []) }
            function qmlRemoveContact(contact) { app.invoked("userDetails.removeContact", [contact]) }
        }
        property QtObject openingHours: QtObject {
            property bool isModuleVisible: false
            property string searchText: ""
            property StandInList visibleTimeBasedRoutings: StandInList {}
        }
        property QtObject soundFiles: QtObject {
            property string searchText: ""
            property StandInList visibleSoundFiles: StandInList {}
            property StandInList voices: StandInList {}
            property int defaultVoiceIndex: 0

            signal recordingUploadingFinished
            signal downloadingTTSSoundFinished(string fileName, string soundId)
            signal ttsSoundSaveFinished
            signal saveFailed(string message)
            signal generateFailed(string message)

            function uploadRecording(name, description, fileName) {
                app.invoked("soundFiles.uploadRecording", [name, description, fileName])
            }
            function generateTTSSound(speed, pitch, text, voiceIndex) {
                app.invoked("soundFiles.generateTTSSound", [speed, pitch, text, voiceIndex])
            }
            function saveTTSSound(name, description, soundId) {
                app.invoked("soundFiles.saveTTSSound", [name, description, soundId])
            }
        }
        property QtObject webchatSessions: QtObject {
            property bool isInitialized: true
            property bool isDisplayingHistory: false
            property bool isLoadingHistory: false
            property int allHistoryRowsCount: -1

            function getHistory(forceLoadFromStart) {
                app.invoked("webchatSessions.getHistory", [forceLoadFromStart === true])
            }
            function unreadMessagesCountLeftOfSessionView(rows) { return 0 }
            function unreadMessagesCountRightOfSessionView(rows) { return 0 }
        }
        property QtObject queues: QtObject {
            // The unsaved follow-up notes by call id, kept as the manager keeps them.
            property var noteDrafts: ({})

            function keepNoteDraft(callId, note) { noteDrafts[callId] = note }
            function noteDraft(callId) { return noteDrafts[callId] }
            function dropNoteDraft(callId) { delete noteDrafts[callId] }
            // A refused follow-up: its note waits as the call's draft unless one waits already,
            // and the window hears of it.
            signal handledUpdateFailed(string callId, string message)
            function handledRefused(callId, message, note) {
                if (noteDrafts[callId] === undefined)
                    noteDrafts[callId] = note
                handledUpdateFailed(callId, message)
            }
            function nextQueueId(id) { return "" }
            function prevQueueId(id) { return "" }
            function setAllQueuesIsHidden(yes) { app.invoked("queues.setAllQueuesIsHidden", [yes]) }
            function resetQueuesOrdering() { app.invoked("queues.resetQueuesOrdering", []) }
        }
        property QtObject allCallers: QtObject {
            property int allCdrRowsCount: 20
            property int allWebchatsRowsCount: 20
            property bool historyFilterAnswered: false
            property bool historyFilterMissedHandled: false
            property bool historyFilterMissedUnhandled: false

            function requestNextCdrRows() { app.invoked("allCallers.requestNextCdrRows", []) }
            function requestNextWebchatRows() { app.invoked("allCallers.requestNextWebchatRows", []) }
            function updateFilters(answered, handled, unhandled) {
                app.invoked("allCallers.updateFilters", [answered, handled, unhandled])
            }
        }
        property QtObject automations: QtObject {
            property QtObject selectedAutomation: null

            function qmlCreateAutomation() { app.invoked("automations.create", []) }
            function qmlEditAutomation(row) { app.invoked("automations.edit", [row]) }
            function qmlSaveSelectedAutomation() { app.invoked("automations.save", []) }
            function qmlRemoveSelectedAutomation() { app.invoked("automations.remove", []) }
        }
        property QtObject voicemails: QtObject {
            property int allRowsCount: 0
            property bool personalView: true
            property string searchText: ""
            property int searchType: 0

            signal ticketChangeFailed(string message)

            // The test's ticket holds the note that the service refused.
            function takeUnsavedNote(item) {
                const note = item && item.unsavedNote ? item.unsavedNote : ""
                if (note !== "")
                    item.unsavedNote = ""
                return note
            }
            function requestNextRows() { app.invoked("voicemails.requestNextRows", []) }
            function qmlRemoveVoicemail(item) { app.invoked("voicemails.remove", [item]) }
            function qmlRemoveAll() { app.invoked("voicemails.removeAll", []) }
        }
        property QtObject recordings: QtObject {
            property int allRowsCount: 0
            property string searchText: ""

            function requestNextRows() { app.invoked("recordings.requestNextRows", []) }
            function qmlRemoveRecording(item) { app.invoked("recordings.remove", [item]) }
            function qmlResetUnreadRecordingsCounter() { app.invoked("recordings.resetUnread", []) }
            function qmlRemoveAll() { app.invoked("recordings.removeAll", []) }
        }
        property QtObject sms: QtObject {
            property int allRowsCount: 0
            property bool pageFailed: false

            signal sendFinished(bool sent)

            function requestNextRows() { app.invoked("sms.requestNextRows", []) }
            function qmlSendRequest(sender, body, numbers) {
                app.invoked("sms.send", [sender, body, numbers])
            }
            function buildMobileNumbersString(contact) { return "" }
        }
        property QtObject messageTemplates: QtObject {
            signal saved
            signal saveFailed
            signal removeFailed(string name)

            function create(name, text, type) { app.invoked("templates.create", [name, text, type]) }
            function update(id, name, text, type) {
                app.invoked("templates.update", [id, name, text, type])
            }
            function remove(id) { app.invoked("templates.remove", [id]) }
        }
        property QtObject updater: QtObject {
            property string changelog: ""
            property QtObject latestVersion: null
            property bool newVersionDetected: false

            signal skipped
            signal upToDate

            function disabled() { return false }
            function checkUpdates(branch) { app.invoked("updater.checkUpdates", [branch]) }
        }
    }

    // The CRM integrations as the integration screens use them: a help desk is checked with a
    // test number, a CRM signed in to in the browser reports its state, and a CRM of the
    // service saves its record.
    component HelpDeskStandIn: QtObject {
        signal authorizationFinished(bool success)
        signal contactInfoFound(string number, string name, string url, bool autoOpen)

        function testNumber(number, autoOpen) { app.invoked("helpdesk.testNumber", [number]) }
        function cleanCache() { app.invoked("helpdesk.cleanCache", []) }
    }
    component SignInStandIn: QtObject {
        signal authorized(bool success)
        signal contactInfoFound(string number, string name, string url, bool autoOpen)

        function authorize() { app.invoked("crm.authorize", []) }
        function restartSignIn() { app.invoked("crm.restartSignIn", []) }
        function checkAuthorization() { app.invoked("crm.checkAuthorization", []) }
        function cleanCache() { app.invoked("crm.cleanCache", []) }
    }
    component ServerCrmStandIn: QtObject {
        signal saveFinished(bool success)
        signal contactInfoFound(string callId, string name, string url, bool autoOpen)

        function saveRequest() { app.invoked("crm.saveRequest", []) }
    }

    property QtObject integrations: QtObject {
        property bool blocked: false
        property QtObject zendeskIntegration: HelpDeskStandIn {}
        property QtObject salesforceIntegration: SignInStandIn {}
        property QtObject hubspotIntegration: SignInStandIn {}
        property QtObject pipedriveIntegration: SignInStandIn {}
        property QtObject supportpalIntegration: HelpDeskStandIn {}
        property QtObject freshdeskIntegration: HelpDeskStandIn {}
        property QtObject dynamics365Integration: ServerCrmStandIn {}
        property QtObject limeIntegration: ServerCrmStandIn {}
        property QtObject gptIntegration: QtObject {
            property int responsesCount: 0

            function qmlSendMessage(room, text) { app.invoked("gpt.send", [text]) }
            function clear() { app.invoked("gpt.clear", []) }
        }
    }

    property Component languageComponent: Component {
        StandInItem {}
    }
}
