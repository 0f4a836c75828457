import QtQuick
import QtQuick.Layouts
import ui.Components as Components

// The row over a queue history: for a queue with a web chat the choice between its calls and
// its chats, then the tools of the list shown (the calls' filters). The calls and the chats
// each carry one, alike, so the choice stays in place as the lists swap; sharing the filters'
// row leaves the rows of a low pane their room. It wraps onto a second line in a narrow pane.
Flow {
    id: root

    // The history under this bar: 0 the calls, 1 the chats.
    property int kind: 0
    property bool kindShown: false

    // The other history was chosen; the host shows it in place of this one.
    signal kindChosen(int kind)

    Layout.fillWidth: true
    Layout.preferredHeight: implicitHeight
    Layout.margins: 5
    Layout.leftMargin: 8
    Layout.rightMargin: 8
    spacing: 6

    Components.TabBar {
        objectName: "historyKindTabs"
        visible: root.kindShown
        // Only as wide as the two texts: the filters keep the rest of the row.
        width: 2 * Math.max(calls.fitWidth, chats.fitWidth)
        height: 28
        currentIndex: root.kind
        // The bar keeps showing its own history: the choice is the host's to make.
        onCurrentIndexChanged: if (currentIndex !== root.kind) {
            const chosen = currentIndex
            currentIndex = root.kind
            root.kindChosen(chosen)
        }

        Components.TabButton {
            id: calls

            objectName: "callHistoryTab"
            height: parent.height
            fontPixelSize: 13
            sidePadding: 10
            text: qsTr("Calls")
        }
        Components.TabButton {
            id: chats

            objectName: "chatHistoryTab"
            height: parent.height
            fontPixelSize: 13
            sidePadding: 10
            text: qsTr("Chats")
        }
        // The bar stretches its last tab to the bar's end from that tab's own place; made while
        // hidden (the history under the members tab), that last tab is laid out at width 0 and
        // the row never places it again. This unseen one takes that part, so "Chats" keeps its
        // share.
        Components.TabButton {
            visible: false
        }
    }
}
