// The window's shared objects (ids of the main window) and the application's context
// properties exist at run time only, out of qmllint's sight.
// qmllint disable unqualified
import QtQuick
import QtQuick.Controls as QQC
import ui.Components as Components
import Styles

// The strip of live calls above the dashboard, in the calls list's order: at most four rows
// high, it grows and shrinks with the calls and has no height while there are none. A click on
// a call's avatar reports the call (clicked). The merge and conference pickers of the rows show
// over the whole window.
Item {
    id: root

    property Item globalRoot: null
    readonly property var models: ZOVApplication.models
    readonly property bool slim: ZOVApplication.settings.selectedUserLocal?.windowSlim ?? false
    readonly property int rowHeight: slim ? 88 : 44
    readonly property int spacing: 5
    // Four rows, and the selected call's path when it shows.
    readonly property real maxListHeight: 4 * rowHeight + 3 * spacing
                                          + (list.travelShown ? 110 : 0)

    signal acceptTransferClicked
    signal cancelTransferClicked
    signal clicked(var call)

    // The tutorial's drag step outlines the first call's box, also when the call comes while
    // the step shows.
    function anchorTutorial() {
        const page = window.guides ? window.guides.transferCall : null
        if (!page || !page.visible)
            return
        page.target = list.itemAtIndex(0)
    }

    objectName: "movableCalls"
    implicitHeight: list.count === 0 ? 0 : Math.min(list.contentHeight, maxListHeight) + 2 * spacing
    clip: true

    Behavior on implicitHeight {
        NumberAnimation { duration: 100 }
    }

    Connections {
        target: window.guides ? window.guides.transferCall : null

        function onShowStarted() { root.anchorTutorial() }
    }
    ListView {
        id: list

        // The new first row is made after the count changes.
        onCountChanged: tutorialAnchor.restart()
        readonly property bool travelShown: {
            const call = root.models.selectedCall
            return !root.slim && (call?.callTravel?.count ?? 0) > 0
        }

        objectName: "movableCallsList"
        x: root.spacing
        y: root.spacing
        width: root.width - 2 * root.spacing
        height: Math.max(root.height - 2 * root.spacing, 0)
        spacing: root.spacing
        model: root.models.calls
        boundsBehavior: Flickable.StopAtBounds
        QQC.ScrollIndicator.vertical: Components.ScrollIndicator {}

        delegate: MovableCallDelegate {
            width: ListView.view.width
            height: implicitHeight
            slim: root.slim
            globalRoot: root.globalRoot
            onAvatarClicked: call => root.clicked(call)
            onMergeRequested: call => pickers.show(merge)
            onConferenceRequested: call => pickers.show(conference)
        }
    }
    Timer {
        id: tutorialAnchor

        interval: 0
        onTriggered: root.anchorTutorial()
    }
    QtObject {
        id: pickers

        function show(loader) {
            loader.active = true
            loader.item.show()
        }
    }
    Loader {
        id: merge

        parent: root.globalRoot ?? root
        anchors.fill: parent
        active: false
        z: 10
        sourceComponent: CallsMerge {}
    }
    Loader {
        id: conference

        parent: root.globalRoot ?? root
        anchors.fill: parent
        active: false
        z: 10
        sourceComponent: CallsConference {}
    }
}
