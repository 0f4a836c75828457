import QtQml

// The navigation signals of the main window: any screen asks for another screen by emitting one
// of them, and the dashboards (or the screen named beside a signal) answer.
QtObject {
    // Scheduler and company routing.
    signal createException(var startDate, var endDate)
    signal tbrScheduleClicked
    signal createSchedule(var startDate, var endDate)
    signal scheduleClicked
    signal requestScheduler(var initData)
    signal requestCallFlowControl
    signal cfcClicked
    signal requestOpeningHours
    signal requestSoundFiles
    signal soundFileCreatorRequest(string parentModuleObjectName, var parentState)

    // Automations and integrations.
    signal createAutomation
    signal automationClicked
    signal integrationClicked(int index)

    // Calls and transfers.
    signal transferRequest(string number, bool options)
    signal startAttendantTransfer
    signal startBlindTransfer
    signal waitOnUser
    signal transcriptionSummaryRequest(var initData)
    signal requestInteractionsTab

    // Messages.
    signal initSms(string dstNumber)
    signal requestMessageTemplates
    signal templateSelected(string text)
    signal requestChatDetails
    signal requestWebchatDetails
    signal requestWebchatHistoryDetails

    // Contacts.
    // The contact editor for a new contact, with a number to start from and where it was asked
    // for ("history" from a call's row, else empty).
    signal requestNewContact(string initNumber, string origin)
    signal switchToContactsList
    signal userDetailsEditClicked
    signal requestUserDetails

    // Search bar and lists.
    signal tabPressed
    signal backtabPressed
    signal searchbarAccepted
    signal activateSearchBar
    signal requestSearchBarClear
    signal requestDefaultModule
}
