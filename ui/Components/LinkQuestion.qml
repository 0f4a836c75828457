import QtQuick
import zov.utility

// A link from outside the company (a visitor's message, an operator note) leaves the program
// only when the user agrees: a web address for the browser, an e-mail address for the mail
// program. The window's message
// box asks; it turns `answer` on for its answer and off when another question replaces it.
// `answer` is a child, not this file's root: a Connections at a file's root runs its handlers
// in the context of the file that uses it, where this file's imports (ZOVLinks) are unknown.
QtObject {
    id: root

    property string link: ""
    readonly property Connections answer: Connections {
        target: null
        enabled: false

        function onOkClicked() {
            enabled = false
            ZOVLinks.open(root.link)
        }
        function onCancelClicked() { enabled = false }
    }

    function ask(value) {
        link = value
        answer.target = messageBox
        messageBox.show(qsTr("Open link"),
                        (ZOVLinks.isWeb(value) ? qsTr("Open this address in your browser?")
                                               : qsTr("Write an e-mail to this address?"))
                        + "\n" + value,
                        true, true, answer)
    }
}
