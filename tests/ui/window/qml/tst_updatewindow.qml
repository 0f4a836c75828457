import QtQuick
import QtTest

// The update offer over the main window: shown for a newer version, put off, downloaded, and
// the package opened only after a download that the updater reports good.
WindowTestCase {
    name: "UpdateWindow"

    property var version: null

    function offer(id) {
        version = makeItem({ "branch": "stable" })
        version["id"] = id
        app.modules.updater.latestVersion = version
        app.modules.updater.newVersionDetected = true
        app.modules.updater.newVersionDetectedChanged()
    }

    function test_offeredAndPutOff() {
        createWindow()
        const overlay = child("updaterWindow")
        verify(!overlay.visible)
        offer("")
        verify(!overlay.visible)
        offer("2.2.3")
        verify(overlay.visible)
        compare(child("updateText", overlay).text, "New version 2.2.3 is available")
        waitForRendering(window.contentItem)

        overlay.remindLaterInterval = 200
        mouseClick(child("remindLaterButton", overlay))
        verify(!overlay.visible)
        tryCompare(overlay, "visible", true)
        // A later check that finds the version again offers it at once.
        mouseClick(child("remindLaterButton", overlay))
        verify(!overlay.visible)
        overlay.remindLaterInterval = 7200000
        app.modules.updater.newVersionDetectedChanged()
        verify(overlay.visible)
    }

    function test_download() {
        createWindow()
        const overlay = child("updaterWindow")
        overlay.quitDelay = 600000
        offer("2.2.3")
        mouseClick(child("updateNowButton", overlay))
        compare(calls("unmountParleonVolumes").length, 1)
        compare(version.downloads, 1)

        version.downloading = true
        version.downloadProgress = 0.5
        compare(child("updateText", overlay).text, "Updating. It will only take a moment")
        verify(!child("updateNowButton", overlay).visible)
        const bar = child("downloadBar", overlay)
        tryCompare(child("downloadProgress", overlay), "width", Math.round(bar.width / 2))

        // A download that fails its check is not opened; the buttons come back.
        version.downloadingFinished("/tmp/update2.2.3.deb", false)
        version.downloading = false
        verify(child("updateNowButton", overlay).visible)
        compare(calls("runProcessDetached"), [])
        verify(!child("quitTimer", overlay).running)

        version.downloadingFinished("/tmp/update2.2.3.deb", true)
        compare(calls("runProcessDetached"), [["/tmp/update2.2.3.deb", ""]])
        verify(child("quitTimer", overlay).running)
        child("quitTimer", overlay).stop()
    }
}
