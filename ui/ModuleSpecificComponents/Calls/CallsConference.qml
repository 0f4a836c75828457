import QtQuick

// Adds another call to a conference with the selected one.
CallsPicker {
    objectName: "callsConference"
    title: qsTr("Conference call")
    text: qsTr("Please select which call you would like to add to the conference")
    iconName: "add.svg"
    onPicked: call => {
        call.joinWithSelectedCall()
        Format.report("callsConferencePopup_addToConference")
    }
}
