import QtQuick
import ui
import "PhoneNumber.js" as PhoneNumber

// The transfers that the search bar's shortcuts start on the selected call: to the selected
// contact, to the selected queue or to the typed number. The operator dashboard knows only the
// contact case and does not look at the shown list.
QtObject {
    id: root

    property bool operatorMode: false
    // The list shown in the normal dashboard (ModuleIndex.contactsList, ...).
    property int shownList: ModuleIndex.contactsList

    readonly property var models: ZOVApplication.models
    readonly property bool contactCase: models.selectedContact !== null && models.selectedCall !== null
                                        && (operatorMode
                                            || shownList === ModuleIndex.contactsList)
    readonly property bool queueCase: !operatorMode && models.selectedQueue !== null
                                      && models.selectedCall !== null
                                      && shownList === ModuleIndex.queuesList

    function contactNumber(contact) {
        return contact.isUser ? contact.extension : contact.firstNumber()
    }

    function showOverlay(externalNumber) {
        zovTransfer.transferOptionsVisible = true
        zovTransfer.externalNumber = externalNumber
        zovTransfer.show()
    }

    function startAttendantTransfer() {
        if (contactCase) {
            const contact = models.selectedContact
            const number = contactNumber(contact)
            if (number === "")
                return
            models.selectedCall.startAttendantTransfer(number)
            models.contactDragTarget = contact
            showOverlay("")
        } else if (queueCase || operatorMode) {
            // A queue takes only blind transfers.
        } else {
            const number = PhoneNumber.callableNumber(models.searchText)
            if (number === "" || models.selectedCall === null)
                return
            models.selectedCall.startAttendantTransfer(number)
            models.contactDragTarget = null
            showOverlay(number)
        }
    }

    function startBlindTransfer() {
        if (contactCase) {
            const number = contactNumber(models.selectedContact)
            if (number !== "")
                models.selectedCall.startBlindTransfer(number)
        } else if (queueCase) {
            models.selectedCall.startBlindTransfer(models.selectedQueue.number)
        } else if (!operatorMode) {
            if (models.searchText === "")
                return
            const number = PhoneNumber.callableNumber(models.searchText)
            if (number !== "" && models.selectedCall !== null)
                models.selectedCall.startBlindTransfer(number)
        }
        globalSignals.requestSearchBarClear()
    }

    function waitOnUser() {
        const contact = models.selectedContact
        if (contactCase && contact.isUser)
            models.selectedCall.waitOnUser(contact.baseId)
    }

    property Connections connections: Connections {
        target: globalSignals

        function onStartAttendantTransfer() {
            root.startAttendantTransfer()
        }
        function onStartBlindTransfer() {
            root.startBlindTransfer()
        }
        function onWaitOnUser() {
            root.waitOnUser()
        }
    }
}
