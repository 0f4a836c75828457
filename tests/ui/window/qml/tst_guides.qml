import QtQuick
import QtTest

// The tutorial over the stand-in application: offered in the help menu outside the operator
// mode, started from there, and left for good with "Exit Tutorial".
WindowTestCase {
    name: "Guides"

    function test_helpMenuOffersTheTutorial_data() {
        return [
            { tag: "normal", operator: false, offered: true },
            { tag: "operator", operator: true, offered: false }
        ]
    }

    function test_helpMenuOffersTheTutorial(data) {
        app.sharedAnna.fullscreenMode = data.operator
        createWindow()
        logIn()
        const help = child("helpButton", child("sideMenu"))
        compare(help.popupModel.some(entry => entry.id === "tutorial"), data.offered)
    }

    function test_startedFromTheHelpMenuAndLeft() {
        createWindow()
        logIn()
        const welcome = child("guideWelcome")
        verify(!welcome.visible)
        child("helpButton", child("sideMenu")).clicked("tutorial", 1, "Tutorial")
        verify(!app.sharedAnna.tutorialViewed)
        tryVerify(() => welcome.visible && welcome.opacity === 1)
        compare(calls("contactsModel.update").length, 1)

        // Clicks on the dim do not go on; the arrow does.
        mouseClick(welcome, 5, 5)
        wait(250)
        verify(welcome.visible)
        mouseClick(child("guideNextButton", welcome))
        const searchBar = child("guideSearchBar")
        tryVerify(() => searchBar.visible && searchBar.opacity === 1)
        verify(!welcome.visible)

        mouseClick(child("guideSkipButton", searchBar))
        verify(app.sharedAnna.tutorialViewed)
        tryVerify(() => !searchBar.visible)
        wait(250)
        verify(!child("guideCallsList").visible)
    }
}
