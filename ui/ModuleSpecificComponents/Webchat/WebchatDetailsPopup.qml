// qmllint disable unqualified
import QtQuick
import QtQuick.Controls as QQC
import Styles
import ui.Components as Components

// The open chat over the window: 75 % of its height, growing in from a thin strip, with a shadow
// over the dimmed panes. Escape, a press outside or its close button closes it, and so does the
// chat leaving the list. The session counts as
// expanded exactly while it is shown here.
QQC.Popup {
    id: root

    property var session: null
    // Where the dimmed panes begin: under the strip that opened the chat.
    property real dimTop: 0
    readonly property real fullHeight: Math.round((parent ? parent.height : 600) * 0.75)
    function theme() { return CurrentStyle.object }

    objectName: "webchatDetailsPopup"
    x: parent ? Math.round((parent.width - width) / 2) : 0
    y: 64
    width: parent ? Math.min(720, parent.width - 40) : 600
    height: fullHeight
    padding: 0
    modal: false
    focus: true
    closePolicy: QQC.Popup.CloseOnEscape | QQC.Popup.CloseOnPressOutside

    enter: Transition {
        NumberAnimation { property: "height"; from: 75; to: root.fullHeight; duration: 200 }
    }
    exit: Transition {
        NumberAnimation { property: "height"; from: root.height; to: 75; duration: 150 }
    }

    onOpened: if (session) session.isExpanded = true
    onAboutToHide: if (session) session.isExpanded = false
    onSessionChanged: {
        if (session && opened)
            session.isExpanded = true
        details.resetInput()
    }

    Connections {
        target: root.session
        ignoreUnknownSignals: true
        function onIsUnloadedChanged() {
            if (root.session.isUnloaded)
                root.close()
        }
    }

    // The panes under the strip dim while the chat is open, so that the panel stands apart
    // from the rows behind it; the strip's tabs stay in reach. A press there closes the chat.
    dim: true
    QQC.Overlay.modeless: Item {
        Components.DimRect {
            objectName: "webchatDim"
            y: root.dimTop
            width: parent.width
            height: parent.height - y
            onClicked: root.close()
        }
    }

    background: Components.PopupBackground {
        radius: 8
    }

    WebchatDetails {
        id: details

        anchors.fill: parent
        session: root.session
        popupHeight: root.height
        onCloseRequested: root.close()
    }
}
