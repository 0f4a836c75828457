// Usage events: short texts such as "sideMenu_scheduler" reported to the service when the user
// presses certain buttons. Each file that imports this script has its own copy of the state, so
// the one-second limit applies per importing object.

let lastReport = 0

function sendDiagnosticsText(text) {
    const now = Date.now()
    if (now - lastReport < 1000) {
        console.log("sendDiagnosticsText called too quickly, aborting call")
        return
    }
    lastReport = now
    const user = ZOVApplication.settings.selectedUserShared
    // The built-in default user stands in while no account is selected; it has no login.
    if (!user || user.login === "")
        return
    const prefix = user.fullscreenMode ? "diagnostic_desktop_telefonist_" : "diagnostic_desktop_"
    ZOVApplication.restAPIManager.sendLog(prefix + text)
}
