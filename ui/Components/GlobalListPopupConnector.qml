import QtQuick

// Base of the drop-downs: holds the entries and the selection, and opens the window's one shared
// list popup (`globalListPopup`) for itself. The popup answers through `connection`, which it
// enables only while it is open for this control.
// A choice goes out through `clicked`. A drop-down whose `currentIndex` is bound to a state (a
// ticket's status, a device setting) shows that state through its binding, so it follows the
// next item shown, a change from the service and a refused change; writing the choice into
// `currentIndex` would end the binding. Only a drop-down that keeps a choice of its own (a type
// to add, a branch to check) sets `holdsChoice`, and the choice becomes its `currentIndex`.
Item {
    id: root

    enum PopupDirectionType {
        Up,
        Down,
        Right,
        Left
    }

    // A JavaScript array of {"id", "text"[, "icon"][, "enabled"]} or a list model.
    property var popupModel: []
    readonly property int count: !popupModel ? 0
                               : Array.isArray(popupModel) ? popupModel.length : popupModel.count
    property int currentIndex: 0
    property bool holdsChoice: false
    property string displayText: ""
    property int verticalPopupDirection: GlobalListPopupConnector.Down
    property int horizontalPopupDirection: GlobalListPopupConnector.Left
    property int popupSpacing: 8
    property int popupFixedWidth: 0
    property int iconAlignment: Qt.AlignLeft
    property bool closeOnItemClicked: true
    property int maxVisibleItems: 4
    property bool highlightFollowsCurrentItem: false
    property bool iconsVisible: true
    property int popupIconsSize: 18
    readonly property bool isPopupOpenedForThis: globalListPopup.visible
                                                 && globalListPopup.connectorItem === root
    property Connections connection: Connections {
        enabled: false
        target: null
        ignoreUnknownSignals: true

        function onClicked(itemId, index, text) {
            root.clicked(itemId, index, text)
            if (root.holdsChoice)
                root.currentIndex = index
        }
    }

    property bool __clickBlocked: false

    signal clicked(string itemId, int index, string text)

    function openPopup() {
        if (__clickBlocked) {
            __clickBlocked = false
            return
        }
        globalListPopup.callerButtonObjectName = objectName
        if (isPopupOpenedForThis) {
            globalListPopup.close()
        } else {
            globalListPopup.initializeAndOpen(root)
            // Opened from the keyboard: the arrows choose in the list.
            if (__holdsKeyboardFocus())
                globalListPopup.takeKeyboard(root)
        }
    }

    function __holdsKeyboardFocus() {
        for (let item = Window.activeFocusItem; item; item = item.parent) {
            if (item === root)
                return true
        }
        return false
    }

    // Called on the press of a click: when the popup is open for this control, the release will
    // close it, and the click that follows must not open it again.
    function setDropArrowPressed() {
        if (isPopupOpenedForThis)
            __clickBlocked = true
    }

    function forceUpdate() {
        // The length of the model of now: `count` may not have followed a new model yet.
        const size = !popupModel ? 0 : Array.isArray(popupModel) ? popupModel.length : popupModel.count
        if (currentIndex < 0 || currentIndex >= size)
            displayText = ""
        else if (Array.isArray(popupModel))
            displayText = popupModel[currentIndex].text
        else
            displayText = popupModel.displayText(currentIndex)
    }

    Accessible.role: Accessible.ComboBox
    Accessible.name: displayText
    Accessible.focusable: activeFocusOnTab
    Accessible.onPressAction: openPopup()
    // Space on the control itself, or Alt+Down, Alt+Up or F4 from any part of it, opens the list.
    Keys.onPressed: event => {
        const plain = event.modifiers === Qt.NoModifier
        const opens = (event.key === Qt.Key_Space && plain && root.activeFocus)
                || ((event.key === Qt.Key_Down || event.key === Qt.Key_Up)
                    && event.modifiers === Qt.AltModifier)
                || (event.key === Qt.Key_F4 && plain)
        if (!opens || count === 0)
            return
        event.accepted = true
        __clickBlocked = false
        if (!isPopupOpenedForThis)
            openPopup()
    }

    onPopupModelChanged: forceUpdate()
    onCurrentIndexChanged: forceUpdate()
    onCountChanged: forceUpdate()

    Component.onCompleted: {
        forceUpdate()
        // A row rebuilt while its popup stays open takes the popup over.
        if (globalListPopup.visible && objectName !== ""
                && objectName === globalListPopup.callerButtonObjectName && !closeOnItemClicked)
            globalListPopup.recreateConnections(root)
    }
}
