import QtQuick

// Stands in for the application object (ZOVApplication) in the QML tests: the style index, the
// settings with one shared user and a few of its keyboard shortcuts, and the clipboard.
QtObject {
    id: app

    property int currentStyleIndex: 0
    property string clipboardText: ""

    property QtObject settings: QtObject {
        property QtObject selectedUserShared: QtObject {
            id: user

            property bool enableAnimations: false
            property bool fullscreenMode: false
            property list<QtObject> shortcuts: [
                Shortcut { name: "answerIncomingCall"; sequence: "Alt+Return" },
                Shortcut { name: "hangupCall"; sequence: "Alt+Backspace" },
                Shortcut { name: "searchFieldActivate"; sequence: "Ctrl+F" }
            ]
            property var processedSequences: []

            function findShortcut(shortcutId) {
                for (let i = 0; i < shortcuts.length; ++i) {
                    if (shortcuts[i].name === shortcutId)
                        return shortcuts[i]
                }
                return null
            }

            function processTextInputSequence(sequence) {
                processedSequences.push(sequence)
                for (let i = 0; i < shortcuts.length; ++i) {
                    if (shortcuts[i].sequence === sequence) {
                        shortcuts[i].triggeredByTextInput()
                        return true
                    }
                }
                return false
            }
        }
    }

    function setClipboardText(text) {
        clipboardText = text
    }

    component Shortcut: QtObject {
        property string name
        property string sequence

        signal triggeredByTextInput
    }
}
