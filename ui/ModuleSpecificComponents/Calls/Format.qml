pragma Singleton
// ZOVUtility comes from the program's zov.utility module, out of qmllint's sight.
// qmllint disable unqualified
import QtQml
// The program registers this module at run time; qmllint cannot read it.
// qmllint disable import
import zov.utility
import "../../Diagnostics.js" as Diagnostics

// The utility's images and times for the call screens, and what they show of a call that its
// item does not offer as one value.
QtObject {
    function image(name) { return ZOVUtility.getImage(name) }
    function secs(seconds) { return ZOVUtility.formatSecs(seconds) }
    // Reports the use of a button (a usage event). qmllint does not read the script's functions.
    // qmllint disable type
    function report(text) { Diagnostics.sendDiagnosticsText(text) }
    // qmllint enable type

    // The first letters of the first two words of the first party's linked contact, upper-cased;
    // nothing without a linked contact.
    function initials(call) {
        const party = call ? call.firstCallContact : null
        if (!party || !party.contact)
            return ""
        const words = call.contactName().trim().split(/\s+/).filter(word => word.length > 0)
        return words.slice(0, 2).map(word => word[0]).join("").toUpperCase()
    }

    // The first party's picture (the call's `contactAvatar`). The contact's picture properties are
    // read here so that a binding follows a picture that arrives or changes after the row is made.
    function picture(call) {
        const contact = call && call.firstCallContact ? call.firstCallContact.contact : null
        if (!contact)
            return ""
        void (contact.selectedAvatar ? contact.selectedAvatar.cacheUrl : contact.avatarId)
        return call.contactAvatar()
    }

    // The first line of a call row: the number while a CRM result is shown, else the name.
    function firstLine(call, crmShown) {
        if (!call)
            return ""
        return crmShown ? call.contactNumber() : call.contactNameOrNumber()
    }

    // The reported name of the first party, when it says more than the first line.
    function secondLine(call, crmShown, first) {
        const party = call ? call.firstCallContact : null
        if (crmShown || !party || !party.contact || party.name === "" || party.name === first)
            return ""
        return party.name
    }

    // The leg states the screens tell apart (ChannelStatus).
    readonly property int ringingOut: 4
    readonly property int ringing: 5
    readonly property int up: 6

    // The state line of the calls list: hold, else the status of the active leg (of the first
    // leg while none is up).
    function stateText(call) {
        if (!call)
            return ""
        if (call.hold)
            return qsTr("Hold")
        const leg = call.activeChannel ?? call.channels.qmlGetByIndex(0)
        switch (leg ? leg.status : -1) {
        case up: return qsTr("Talking")
        case ringing: return qsTr("Incoming")
        case ringingOut: return qsTr("Calling")
        }
        return ""
    }
}
