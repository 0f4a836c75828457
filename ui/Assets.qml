pragma Singleton
// The window's shared objects (ids of the main window) and the application's context
// properties exist at run time only, out of qmllint's sight.
// qmllint disable unqualified
import QtQml
// The program registers this module at run time; qmllint cannot read it.
// qmllint disable import
import zov.utility

// What the module screens take from the program's side in one place, so that they need no
// import qmllint cannot read: the address of an icon of the assets folder, and the usage events
// of Diagnostics.js (at most one a second, only while an account with a login is selected).
QtObject {
    property real lastUsageReport: 0

    function icon(name: string): string { return ZOVUtility.getImage(name) }

    // The text is a telephone number the service takes.
    function isPhoneNumber(text: string): bool { return ZOVUtility.isPhoneNumber(text) }

    function usage(text: string) {
        const now = Date.now()
        if (now - lastUsageReport < 1000)
            return
        lastUsageReport = now
        const user = ZOVApplication.settings.selectedUserShared
        if (!user || user.login === "")
            return
        const prefix = user.fullscreenMode ? "diagnostic_desktop_telefonist_" : "diagnostic_desktop_"
        ZOVApplication.restAPIManager.sendLog(prefix + text)
    }
}
