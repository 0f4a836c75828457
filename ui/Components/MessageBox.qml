import QtQuick
import QtQuick.Controls as QQC
import QtQuick.Layouts
import Styles
import zov.utility

// The window's one message box. A screen asks with show(..., connection), passing a disabled
// Connections object that handles okClicked and cancelClicked; the box enables it only while
// it is up, so only the screen that asked hears the answer. What is shown while the box is up
// waits its turn: no question and no message is lost to a later one.
QQC.Popup {
    id: root

    property string header: ""
    property string text: ""
    property bool okButtonVisible: false
    property bool cancelButtonVisible: false
    property Connections connector: null
    // The text shows as it stands, never as markup, unless the program asks with its own HTML.
    property bool plainText: true
    // Where the keyboard focus was before the box came up; it goes back there on closing.
    property Item __returnFocusTo: null

    signal okClicked
    signal cancelClicked

    // Counts the questions, so an answer handler that asks the next one keeps it up.
    property int __question: 0
    // True from show() until the answer: what is shown meanwhile waits in __waiting, in order.
    property bool __up: false
    property var __waiting: []

    function show(header, text, okVisible, cancelVisible, connection) {
        __show(header, text, okVisible, cancelVisible, connection, true)
    }

    // For the program's own HTML only (a link of its own), never with text from outside.
    function showRich(header, html, okVisible, cancelVisible, connection) {
        __show(header, html, okVisible, cancelVisible, connection, false)
    }

    function __show(header, text, okVisible, cancelVisible, connection, plainText) {
        // The asker of the question that is up may change its texts in place.
        if (__up && !(connection && connection === connector)) {
            const same = [header, text, okVisible, cancelVisible, connection ? connection : null]
            const repeated = (shown) => shown.every((value, index) => index > 4 || value === same[index])
            // The same question or message again (a timer that fires twice) is asked once.
            if (!repeated([root.header, root.text, okButtonVisible, cancelButtonVisible, connector])
                    && !__waiting.some(repeated))
                __waiting = __waiting.concat([[header, text, okVisible, cancelVisible,
                                               connection ? connection : null, plainText]])
            return
        }
        __up = true
        const replaced = connector
        connector = null
        ++__question
        if (replaced && replaced !== connection)
            replaced.enabled = false
        connector = connection ? connection : null
        if (connector)
            connector.enabled = true
        if (header !== "")
            root.header = header
        if (text !== "")
            root.text = text
        root.plainText = plainText
        okButtonVisible = okVisible
        cancelButtonVisible = cancelVisible
        if (!visible)
            __returnFocusTo = parent ? parent.Window.activeFocusItem : null
        open()
        if (cancelVisible)
            cancelButton.forceActiveFocus()
        else
            okButton.forceActiveFocus()
    }

    // Return and Enter give the default answer: OK, or Cancel when it stands alone.
    function __accept() {
        if (okButtonVisible)
            __finish(okClicked)
        else
            __dismiss()
    }

    function __finish(answer) {
        const asked = connector
        const question = __question
        connector = null // answered: a question asked meanwhile replaces nothing
        __up = false
        answer()
        if (asked && asked !== connector)
            asked.enabled = false
        if (question === __question) {
            if (__waiting.length > 0)
                __showNext()
            else
                close()
        }
    }

    function __showNext() {
        const next = __waiting[0]
        __waiting = __waiting.slice(1)
        __show(next[0], next[1], next[2], next[3], next[4], next[5])
    }

    // Cancel, Escape and a click beside the panel: the negative answer when there is one.
    function __dismiss() {
        if (cancelButtonVisible)
            __finish(cancelClicked)
        else if (okButtonVisible)
            __finish(okClicked)
        else
            __finish(() => {})
    }

    parent: QQC.Overlay.overlay
    x: 0
    y: 0
    width: parent ? parent.width : 0
    height: parent ? parent.height : 0
    padding: 0
    modal: true
    dim: false
    focus: true
    closePolicy: QQC.Popup.NoAutoClose

    enter: Transition {
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 150; easing.type: Easing.InOutQuad }
    }
    exit: Transition {
        NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 150; easing.type: Easing.InOutQuad }
    }

    // Closed by its owner without an answer (close()): the asker hears nothing more.
    onAboutToHide: {
        if (!__up)
            return
        __up = false
        if (connector)
            connector.enabled = false
        connector = null
    }
    onClosed: {
        const item = __returnFocusTo
        __returnFocusTo = null
        if (!__up && __waiting.length > 0) {
            __showNext()
            __returnFocusTo = item
            return
        }
        if (item && item.visible)
            item.forceActiveFocus(Qt.PopupFocusReason)
    }

    background: Rectangle {
        color: "#000000"
        opacity: 0.5
    }

    contentItem: MouseArea {
        onClicked: root.__dismiss()
        Keys.onEscapePressed: if (root.cancelButtonVisible) root.__dismiss()
        Keys.onReturnPressed: root.__accept()
        Keys.onEnterPressed: root.__accept()

        Rectangle {
            id: panel

            anchors.centerIn: parent
            width: 400
            height: column.implicitHeight + 32
            radius: 4
            color: CurrentStyle.object.module.backgroundColor1
            Accessible.role: Accessible.AlertMessage
            Accessible.name: root.header
            Accessible.description: root.text

            // The panel itself takes no answer.
            MouseArea {
                anchors.fill: parent
            }
            ColumnLayout {
                id: column

                anchors.fill: parent
                anchors.margins: 16
                spacing: 16

                Text {
                    Layout.fillWidth: true
                    elide: Text.ElideRight
                    textFormat: Text.PlainText
                    text: root.header
                    color: CurrentStyle.object.module.defaultTextColor
                    font.family: fontBold.name
                    font.bold: true
                    font.pixelSize: 13
                }
                Text {
                    Layout.fillWidth: true
                    wrapMode: Text.Wrap
                    textFormat: root.plainText ? Text.PlainText : Text.RichText
                    text: root.text
                    color: CurrentStyle.object.module.defaultTextColor
                    linkColor: CurrentStyle.object.label.textLinkColor
                    font.family: fontBold.name
                    font.bold: false
                    font.pixelSize: 13
                    onLinkActivated: link => ZOVLinks.open(link)
                }
                Row {
                    Layout.alignment: Qt.AlignRight
                    spacing: 8

                    RectButton {
                        id: okButton

                        visible: root.okButtonVisible
                        enterActivates: false
                        Accessible.defaultButton: true
                        style: CurrentStyle.object.primaryButton
                        text: qsTr("OK")
                        onClicked: root.__finish(root.okClicked)
                    }
                    RectButton {
                        id: cancelButton

                        visible: root.cancelButtonVisible
                        enterActivates: false
                        style: CurrentStyle.object.secondaryButton
                        text: qsTr("Cancel")
                        onClicked: root.__finish(root.cancelClicked)
                    }
                }
            }
        }
    }
}
