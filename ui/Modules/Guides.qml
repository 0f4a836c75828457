// The window's shared objects (ids of the main window) and the application's context
// properties exist at run time only, out of qmllint's sight.
// qmllint disable unqualified
import QtQuick
// The program registers this module at run time; qmllint cannot read it.
// qmllint disable import
import zov.utility
import ui.ModuleSpecificComponents.Guides as Guides

// The tutorial: nine pages over the dashboard, from a welcome to the help item, each pointing at
// the part of the window it explains. It runs once for an account by itself and again from the
// help menu; leaving it or reaching its end marks it seen.
Item {
    id: root

    readonly property var sharedUser: ZOVApplication.settings.selectedUserShared
    readonly property var localUser: ZOVApplication.settings.selectedUserLocal
    readonly property bool tutorialEnabled: sharedUser !== null && !sharedUser.tutorialViewed
    readonly property string arrowIcon: ZOVUtility.getImage("arrow_forward.svg")
    readonly property bool animated: sharedUser !== null && sharedUser.enableAnimations
    // The number of the test call that the steps about calls show.
    readonly property string demonstrationNumber: "+46850001234"
    // The test call is up, from the end of the search-bar step to the end of the transfer
    // steps.
    property bool demonstrationCall: false
    // The pages in their order; the screens anchor the pointer pages.
    readonly property var pages: [welcome, searchBar, callsList, transferCall, transferToUser,
                                  userExtDelegate, ownUser, profiles, end]
    property alias welcome: welcome
    property alias searchBar: searchBar
    property alias callsList: callsList
    property alias transferCall: transferCall
    property alias transferToUser: transferToUser
    property alias userExtDelegate: userExtDelegate
    property alias ownUser: ownUser
    property alias profiles: profiles
    property alias end: end

    // Counts the relayouts of the pointers: the window moves under a page (the calls strip
    // grows when the test call comes), so the pointers are placed anew while a page shows.
    property int relayouts: 0

    // The centre of an item of the window, in this item's coordinates; the middle of the
    // window when the item is not there.
    function centreOf(item, dx, dy) {
        if (relayouts < 0 || !item || !item.visible)
            return Qt.point(width / 2, height / 2)
        return item.mapToItem(root, item.width / 2 + (dx || 0), item.height / 2 + (dy || 0))
    }

    function start() {
        globalSignals.switchToContactsList()
        sharedUser.expandAllDepartmentsAndFolders()
        ZOVApplication.models.contactsModel.update()
        if (localUser)
            localUser.windowSlim = false
        globalSignals.requestSearchBarClear()
        welcome.show()
    }

    // The next page once one has gone, while the tutorial is still on; the last one ends it.
    function pageHidden(page) {
        if (!tutorialEnabled)
            return
        const next = pages.indexOf(page) + 1
        if (next < pages.length)
            pages[next].show()
        else
            sharedUser.tutorialViewed = true
    }

    function skip(page) {
        sharedUser.tutorialViewed = true
        endDemonstrationCall()
        page.hide()
    }

    function placeDemonstrationCall() {
        if (!tutorialEnabled)
            return
        demonstrationCall = true
        // A call the user did not place: should it fail, no error notice breaks into the tour.
        ZOVApplication.modules.calls.placeTestCall(demonstrationNumber)
    }

    // Also when the tutorial is left before its transfer steps have ended.
    function endDemonstrationCall() {
        if (!demonstrationCall)
            return
        demonstrationCall = false
        ZOVApplication.modules.calls.qmlHangupSelectedOrFirstCall()
    }

    objectName: "guides"
    enabled: tutorialEnabled

    Guides.Page {
        id: welcome

        objectName: "guideWelcome"
        anchors.fill: parent
        pointing: false
        title: qsTr("Welcome")
        text: qsTr("Welcome to Parleon! This tutorial will take you through the basic modules of this application. Click on the arrow to continue.")
    }
    Guides.Page {
        id: searchBar

        objectName: "guideSearchBar"
        anchors.fill: parent
        pointerCenterX: root.centreOf(topMenu?.searchBar?.searchButton).x
        pointerCenterY: root.centreOf(topMenu?.searchBar?.searchButton).y
        title: qsTr("Search Bar")
        text: qsTr("Use this field to filter contacts or queue lists. Note that you can also type a number and hit Enter in order to make a call. In the next step we’ll make a test call. Press the arrow when you’re ready.")
        onShowStarted: globalSignals.switchToContactsList()
        onHideFinished: root.placeDemonstrationCall()
    }
    Guides.Page {
        id: callsList

        readonly property var tab: rootLoader.item && rootLoader.item.listSwitcher
                                   ? rootLoader.item.listSwitcher.callsTab : null

        objectName: "guideCallsList"
        anchors.fill: parent
        pointerCenterX: root.centreOf(tab).x
        pointerCenterY: root.centreOf(tab, 0, 50).y
        title: qsTr("Active call features")
        text: qsTr("On an active call you can use the call tab to jump to a more advanced view. Features such as a dialled, record a call and number history can be found here.")
    }
    Guides.Page {
        id: transferCall

        // The first movable call's box, once the calls screens set it.
        property Item target: null

        objectName: "guideTransferCall"
        anchors.fill: parent
        pointerCenterX: root.centreOf(target).x
        pointerCenterY: root.centreOf(target).y
        pointerWidth: target ? target.width : 100
        pointerHeight: target ? target.height : 100
        // The callout opens below the box, its tip at the drag handle on the box's left end.
        labelXOffset: -pointerWidth / 2
        labelYOffset: pointerHeight / 2 + 15
        title: qsTr("Transfer call")
        text: qsTr("Easily transfer a call by dragging the box to a specific User or Queue. Then choose whether the call is to be transferred directly or attended.")
    }
    Guides.Page {
        id: transferToUser

        // The transfer button of the first company user of the contacts list.
        property Item target: null

        objectName: "guideTransferToUser"
        anchors.fill: parent
        pointerCenterX: root.centreOf(target).x
        pointerCenterY: root.centreOf(target).y
        onHideFinished: root.endDemonstrationCall()
        title: qsTr("Transfer call by button")
        text: qsTr("Press the transfer button placed next to each user or Queue. Then choose whether the call is transferred directly or attended.")
    }
    Guides.Page {
        id: userExtDelegate

        // That user's expanded row.
        property Item target: null

        objectName: "guideUserExtDelegate"
        anchors.fill: parent
        pointerCenterX: root.centreOf(target).x
        pointerCenterY: root.centreOf(target).y
        pointerWidth: target ? target.width : 100
        pointerHeight: target ? target.height : 100
        // The callout opens below the row, level with its left end and its tip at the user,
        // leaving the row's buttons that it names in sight.
        labelXOffset: -pointerWidth / 2
        labelYOffset: pointerHeight / 2 + 15
        title: qsTr("Contacts lists: Expand User")
        text: qsTr("In the Contacts list press on a user to show more options for the specific user. Functions include start chat, add to favourites, show contact information etc.")
    }
    Guides.Page {
        id: ownUser

        objectName: "guideOwnUser"
        anchors.fill: parent
        pointerCenterX: root.centreOf(sideMenu?.ownUserAvatar).x
        pointerCenterY: root.centreOf(sideMenu?.ownUserAvatar).y
        pointerWidth: 60
        pointerHeight: 60
        title: qsTr("User settings")
        text: qsTr("The users avatar and current set profile is located in the top left hand corner. Click the arrow to see more.")
    }
    Guides.Page {
        id: profiles

        objectName: "guideProfiles"
        anchors.fill: parent
        readonly property var list: sideMenu?.profilesList ?? null

        // The list with a margin of the menu around it, not the column of items beside it.
        pointerCenterX: root.centreOf(list).x
        pointerCenterY: root.centreOf(list).y
        pointerWidth: list ? list.width + 6 : 100
        pointerHeight: list ? list.height : 100
        // The callout opens below the whole list, not over the entries it describes.
        labelYOffset: pointerHeight / 2 + 15
        title: qsTr("Profiles")
        text: qsTr("Edit user info or set a different profile. Select profile of your choice and for how long the setting applies. To reset a forced or scheduled profile, simply hover over the current profile and click on the X.")
        onShowStarted: sideMenu.expanded = true
        onHideStarted: sideMenu.expanded = false
    }
    Guides.Page {
        id: end

        objectName: "guideEnd"
        anchors.fill: parent
        pointerCenterX: root.centreOf(sideMenu?.helpButton).x
        pointerCenterY: root.centreOf(sideMenu?.helpButton).y
        pointerWidth: 60
        pointerHeight: 60
        flipped: true
        title: qsTr("End")
        text: qsTr("Thank you! The tutorial is now complete. To show more information about this application, please click on the Question mark.")
    }
    Timer {
        interval: 200
        repeat: true
        running: root.pages.some(page => page.visible)
        onTriggered: ++root.relayouts
    }
    // What every page shares: the arrow icon, the pulse and the chain.
    Instantiator {
        model: root.pages

        QtObject {
            required property var modelData

            property Connections chain: Connections {
                target: modelData

                function onHideFinished() {
                    root.pageHidden(modelData)
                }
                function onNextClicked() {
                    modelData.hide()
                }
                function onSkipClicked() {
                    root.skip(modelData)
                }
            }
            Component.onCompleted: {
                modelData.arrowIcon = Qt.binding(() => root.arrowIcon)
                modelData.animated = Qt.binding(() => root.animated)
            }
        }
    }
}
