pragma Singleton
import QtQml

// The module screens of the normal dashboard's module area by index, and the lists of the
// dashboards' lists column (the list switcher's tabs). Navigation names them from here only.
QtObject {
    readonly property int queueDetails: 0
    readonly property int callDetails: 1
    readonly property int voicemailsAndRecordings: 2
    readonly property int history: 3
    readonly property int chatDetails: 4
    readonly property int scheduler: 5
    readonly property int automations: 6
    readonly property int preferences: 7
    readonly property int scheduleDetails: 8
    readonly property int sms: 9
    readonly property int automationDetails: 10
    readonly property int userDetails: 11
    readonly property int company: 12
    readonly property int callFlowControlDetails: 13
    readonly property int contactCreator: 14
    readonly property int integrationDetails: 15
    readonly property int allCallers: 16
    readonly property int webchatHistoryDetails: 17
    readonly property int soundFiles: 18
    readonly property int callFlowControl: 19
    readonly property int openingHours: 20
    readonly property int soundFilesCreator: 21
    readonly property int transcriptionSummary: 22
    readonly property int exceptionDetails: 23

    readonly property int contactsList: 0
    readonly property int chatsList: 1
    readonly property int queuesList: 2
    readonly property int callsList: 3

    // The file of each module under "qrc:/ui/Modules/", in index order.
    readonly property list<string> files: [
        "QueueDetails.qml", "CallDetails.qml", "VoicemailsAndRecordings.qml", "History.qml",
        "ChatDetails.qml", "Scheduler.qml", "Automations.qml", "Preferences.qml",
        "ScheduleDetails.qml", "Sms.qml", "AutomationDetails.qml", "UserDetails.qml", "Company.qml",
        "CallFlowControlDetails.qml", "ContactCreator.qml", "IntegrationDetails.qml",
        "AllCallers.qml", "WebchatHistoryDetails.qml", "SoundFiles.qml", "CallFlowControl.qml",
        "OpeningHours.qml", "SoundFilesCreator.qml", "TranscriptionSummary.qml",
        "ExceptionDetails.qml"
    ]
    // Modules that belong to no side-menu item: showing one unchecks the side menu. (A JS array,
    // whose indexOf qmllint knows.)
    readonly property var withoutSideMenuItem: [
        queueDetails, callDetails, chatDetails, userDetails, allCallers
    ]
}
