import QtQuick
import zov.utility

// A link from outside the company (a visitor's message, an operator note) leaves the program
// for the browser only when the user agrees, and only as a web address. The window's message
// box asks; it turns this connection on for its answer and off when another question replaces it.
Connections {
    id: root

    property string link: ""

    function ask(value) {
        link = value
        target = messageBox
        messageBox.show(qsTr("Open link"),
                        qsTr("Open this address in your browser?") + "\n" + value,
                        true, true, root)
    }

    target: null
    enabled: false

    function onOkClicked() {
        enabled = false
        ZOVLinks.open(link)
    }
    function onCancelClicked() { enabled = false }
}
