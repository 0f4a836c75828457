import QtQuick
import QtTest
import zov.test

// A test case on a fresh main window over the stand-in application object (ZOVApplication),
// which every test starts from its reset state. `calls(name)` lists the arguments of each call
// the window made to the application's objects under that name.
TestCase {
    id: root

    property var window: null
    property var invocations: []
    property int callCount: 0
    readonly property CallsFixture callsFixture: CallsFixture {}
    readonly property QtObject app: ZOVApplication

    function calls(name) {
        return invocations.filter(entry => entry.name === name).map(entry => entry.args)
    }

    function createWindow() {
        const component = Qt.createComponent("qrc:/ui/main.qml")
        verify(component.status === Component.Ready, component.errorString())
        window = createTemporaryObject(component, null)
        verify(window !== null)
        window.requestActivate()
        tryVerify(() => window.active)
        waitForRendering(window.contentItem)
        return window
    }

    function child(name, parent) {
        const found = findChild(parent ? parent : window.contentItem, name)
        verify(found !== null, "no object named " + name)
        return found
    }

    // Logs in: the session is up and the dashboard has loaded.
    function logIn() {
        app.websocket.connected = true
        app.connectionManager.connected = true
        app.modules.auth.status = 1
        const loader = child("rootLoader")
        tryCompare(loader, "status", Loader.Ready)
        waitForRendering(window.contentItem)
        return loader.item
    }

    // A new list item; it lives until the test ends.
    function makeItem(values) {
        return createTemporaryObject(itemComponent, null, values ? values : {})
    }

    // A live call in the registry's calls list: a real call item (CallsFixture.report); a
    // "guid" of its own unless given.
    function addCall(values) {
        const given = values ? values : {}
        if (!given.guid)
            given.guid = "call-" + (++callCount)
        return callsFixture.add(app, given)
    }

    // A new item in one of the registry's lists.
    function addItem(list, values) {
        const item = makeItem(values)
        list.add(item)
        return item
    }

    function record(name, args) {
        invocations.push({ "name": name, "args": args })
    }

    when: windowShown

    function initTestCase() {
        windowTestSetup.countWarnings()
    }

    function init() {
        // Any warning of the window, its teardown included, fails the test.
        failOnWarning(/.*/)
        invocations = []
        app.reset()
        app.invoked.connect(record)
    }

    function cleanup() {
        app.invoked.disconnect(record)
        // What the window still makes in the background is made before the window goes: a
        // creation that Qt drops with its window stays counted as in progress, and Qt then holds
        // back every binding error after it. What it held back is reported while the window is
        // there: Qt drops the error of an object that has gone.
        const settled = windowTestSetup.finishLoading()
        windowTestSetup.releaseDroppedCreations()
        if (window)
            window.destroy()
        window = null
        wait(0)
        verify(settled, "the window still loads")
        verify(windowTestSetup.bindingErrorsAreReported(),
               "binding errors are held back: Qt counts a creation that it dropped as in progress")
    }

    Component {
        id: itemComponent

        StandInItem {}
    }
}
