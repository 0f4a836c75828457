import QtQuick
import ui.Modules as Modules

// The calendar in the operator dashboard's pane: the scheduler over the whole pane, with the own
// user's entries or, opened from the opening hours, the exceptions of the chosen time-based
// routing. The first Tab lands in the calendar's own controls.
FocusScope {
    id: root

    property bool initCurrent: false
    readonly property string title: qsTr("Scheduler")
    readonly property alias scheduler: scheduler

    signal close(string previousModuleName, var initData)

    objectName: "schedulerWrapper"
    Accessible.role: Accessible.Pane
    Accessible.name: title

    Modules.Scheduler {
        id: scheduler

        anchors.fill: parent
        focus: true
        initCurrent: root.initCurrent
        onClose: (previousModuleName, initData) => root.close(previousModuleName, initData)
    }
}
