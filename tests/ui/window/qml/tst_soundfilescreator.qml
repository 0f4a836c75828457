import QtQuick
import QtTest

// The sound-file creator over the stand-in sound files manager: its cards open the panels made
// on demand, text-to-speech generates under its lock, and the creator returns to its parent with
// the parent's state, after a save with the new sound file chosen.
WindowTestCase {
    name: "SoundFilesCreator"

    property var creator: null

    SignalSpy {
        id: closeSpy

        signalName: "close"
    }

    // The creator as a screen of the dashboard, opened by a parent that the dashboard does not
    // go back to, so that its close can be read as it is.
    function openCreator(state) {
        createWindow()
        const dashboard = logIn()
        dashboard.setCurrentIndex(21, { "parentModuleObjectName": "parent", "parentState": state })
        creator = child("moduleArea", dashboard).item
        compare(creator.objectName, "soundFilesCreator")
        closeSpy.target = creator
        closeSpy.clear()
        return creator
    }

    function openPanel(card, panelName) {
        mouseClick(child(card, creator))
        tryVerify(() => findChild(creator, panelName) !== null)
        verify(!child("creatorCards", creator).visible)
        return findChild(creator, panelName)
    }

    function closedWith() {
        tryCompare(closeSpy, "count", 1)
        compare(closeSpy.signalArguments[0][0], "parent")
        return closeSpy.signalArguments[0][1]
    }

    function test_cardsOpenPanelsAndBackCloses() {
        openCreator({ "kept": 1 })
        // Neither panel is made before it is asked for.
        verify(findChild(creator, "soundRecordingPanel") === null)
        verify(findChild(creator, "textToSpeechPanel") === null)
        const panel = openPanel("textToSpeechCard", "textToSpeechPanel")
        compare(calls("sendLog"),
                [["diagnostic_desktop_companyView_soundFiles_createSoundFile_createTTS"]])
        mouseClick(child("ttsBackButton", panel))
        compare(closedWith().kept, 1)
        verify(closedWith().initSoundFileIndex === undefined)
    }

    // A test of the window may not make a sound item: without a sound server Qt warns. So the
    // generated sound's arrival and the recording panel are left to the end-to-end test.
    function test_textToSpeech() {
        openCreator({ "initStartDate": "a", "showSoundFiles": true })
        for (const name of ["Danish", "English"])
            addItem(app.modules.soundFiles.voices, { "label": name })
        app.modules.soundFiles.defaultVoiceIndex = 1
        const panel = openPanel("textToSpeechCard", "textToSpeechPanel")
        const generate = child("ttsGenerateButton", panel)
        compare(child("ttsVoiceDropdown", panel).currentIndex, 1)
        verify(!generate.enabled)
        panel.lockSeconds = 3
        panel.tickInterval = 20
        const seen = []
        panel.remainingSecondsChanged.connect(() => seen.push(panel.remainingSeconds))
        child("ttsTextField", panel).text = "Welcome to Brasmoor"
        verify(generate.enabled)
        mouseClick(generate)
        compare(calls("soundFiles.generateTTSSound"), [[1, 1, "Welcome to Brasmoor", 1]])

        // Locked while the seconds count down to 0, then free again at the next tick.
        const lock = child("ttsLockText", panel)
        verify(lock.visible)
        compare(lock.text, "Wait 3 seconds before you can create a new one")
        verify(!generate.enabled)
        tryVerify(() => !panel.locked, 2000)
        compare(seen, [2, 1, 0, 3])
        verify(!lock.visible)
        verify(generate.enabled)

        // A generate that brings no sound frees the button at once and says why.
        mouseClick(generate)
        verify(panel.locked)
        app.modules.soundFiles.generateFailed("The sound could not be generated. Please try again.")
        verify(!panel.locked)
        compare(panel.remainingSeconds, 3)
        verify(!lock.visible)
        verify(generate.enabled)
        const box = child("messageBox", window)
        tryVerify(() => box.opened)
        compare(box.header, "Error")
        compare(box.text, "The sound could not be generated. Please try again.")
        box.close()
        tryCompare(box, "visible", false)

        // Nothing to save before a sound has been generated.
        child("ttsNameField", panel).text = "Welcome"
        verify(!child("ttsSaveButton", panel).enabled)
        mouseClick(child("ttsSaveButton", panel))
        compare(calls("soundFiles.saveTTSSound"), [])
        // Once saved, the creator returns with the parent's state and the new sound chosen.
        app.modules.soundFiles.ttsSoundSaveFinished()
        const state = closedWith()
        compare(state.initStartDate, "a")
        compare(state.showSoundFiles, true)
        compare(state.initSoundFileIndex, 0)
    }
}
