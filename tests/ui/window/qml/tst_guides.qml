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

    // The drag step lights the call box it describes, the whole box and little more, with its
    // text below the box. The test call the steps show is one whose failure is not told.
    function test_transferCallStepOutlinesTheCallBox() {
        createWindow()
        logIn()
        addCall()
        child("helpButton", child("sideMenu")).clicked("tutorial", 1, "Tutorial")
        for (const name of ["guideWelcome", "guideSearchBar", "guideCallsList"]) {
            const before = child(name)
            tryVerify(() => before.visible && before.opacity === 1, 5000, name)
            mouseClick(child("guideNextButton", before))
        }
        const page = child("guideTransferCall")
        tryVerify(() => page.visible && page.opacity === 1)
        // The search-bar step placed the test call, as one whose failure nobody is told of.
        compare(calls("calls.placeTestCall"), [["+46850001234"]])
        compare(calls("calls.call"), [])
        const box = child("movableCall_0")
        const boxArea = box.mapToItem(page, 0, 0, box.width, box.height)
        const hole = Qt.rect(page.holeCenterX - page.pointerWidth / 2,
                             page.holeCenterY - page.pointerHeight / 2,
                             page.pointerWidth, page.pointerHeight)
        const shown = "hole " + JSON.stringify(hole) + ", box " + JSON.stringify(boxArea)
        verify(hole.x <= boxArea.x + 1 && hole.y <= boxArea.y + 1
               && hole.x + hole.width >= boxArea.x + boxArea.width - 1
               && hole.y + hole.height >= boxArea.y + boxArea.height - 1, shown)
        verify(hole.width <= boxArea.width + 20 && hole.height <= boxArea.height + 20, shown)
        const label = child("guideLabel", page)
        verify(label.y >= boxArea.y + boxArea.height, "label at " + label.y + ", " + shown)
    }
}
