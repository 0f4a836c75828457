import QtQuick
import Styles
import zov.utility
import ui.Components as Components

// One desktop notification: a frameless window in the bottom-right corner of the primary screen,
// above the notifications that came before it. It fades in, closes by its button, by an answer
// or by its time-out, and fades out before the manager removes it.
Window {
    id: root

    required property string notificationId
    // "default", "withCall" or "withTextInput"; another kind shows nothing.
    property string kind: ""
    property int timeout: 0
    property var content: ({})
    property int contentHeight: 58
    property real stackOffset: 0
    property bool closing: false
    readonly property QtObject style: CurrentStyle.object.trayNotification
    readonly property rect area: ZOVApplication.primaryScreen
                                 ? ZOVApplication.primaryScreen.availableGeometry
                                 : Qt.rect(0, 0, 0, 0)
    readonly property Item body: loader.item
    readonly property alias frameOpacity: frame.opacity

    // Faded out after closing; the manager then removes the entry.
    signal finished

    // Sends the user's answer to the manager that asked, by the item it named.
    function answer(data) {
        const itemId = content && content.itemId !== undefined ? String(content.itemId) : ""
        const itemType = content && content.itemType !== undefined ? String(content.itemType) : ""
        ZOVApplication.notificationUiEvent(itemId, itemType, data)
    }

    function dismiss() {
        if (closing)
            return
        closing = true
        fadeIn.stop()
        fadeOut.start()
    }

    objectName: "notification_" + notificationId
    flags: Qt.Window | Qt.Tool | Qt.FramelessWindowHint | Qt.WindowStaysOnTopHint
    transientParent: null
    color: "transparent"
    width: 340
    height: Math.max(contentHeight, 58)
    x: area.x + area.width - 20 - width
    y: area.y + area.height - 20 - height - stackOffset

    Behavior on y {
        enabled: root.visible
        NumberAnimation { duration: 250; easing.type: Easing.InOutQuad }
    }

    Component.onCompleted: {
        if (loader.status !== Loader.Ready)
            return
        show()
        raise()
        fadeIn.start()
    }

    NumberAnimation {
        id: fadeIn

        target: frame
        property: "opacity"
        from: 0
        to: 1
        duration: 250
        easing.type: Easing.InOutQuad
    }
    NumberAnimation {
        id: fadeOut

        target: frame
        property: "opacity"
        to: 0
        duration: 250
        easing.type: Easing.InOutQuad
        onFinished: root.finished()
    }
    Timer {
        interval: Math.max(root.timeout, 1)
        running: root.timeout > 0 && root.visible && !root.closing
                 && !(root.body && root.body.blockAutoClose)
        onTriggered: root.dismiss()
    }
    Connections {
        target: window

        function onIsClosingChanged() {
            if (window.isClosing)
                root.close()
        }
    }

    Rectangle {
        id: frame

        objectName: "frame"
        anchors.fill: parent
        radius: 10
        color: root.style.backgroundColor
        border.width: 1
        border.color: root.style.borderColor
        opacity: 0
        // Read out when it shows: who or what, and the text.
        Accessible.role: Accessible.AlertMessage
        Accessible.name: root.content && root.content.headerText ? String(root.content.headerText) : ""
        Accessible.description: [root.content?.subHeaderText, root.content?.contentText]
                                .filter(text => text !== undefined && text !== "").join(". ")

        Loader {
            id: loader

            width: parent.width
            height: root.height
            source: {
                switch (root.kind) {
                case "default":
                    return "Default.qml"
                case "withCall":
                    return "WithCall.qml"
                case "withTextInput":
                    return "WithTextInput.qml"
                }
                return ""
            }
            onLoaded: item.content = Qt.binding(() => root.content)

            Connections {
                target: loader.item

                function onAnswered(data) {
                    root.answer(data)
                    root.dismiss()
                }
            }
        }
        Components.ToolButton {
            objectName: "closeButton"
            anchors.top: parent.top
            anchors.right: parent.right
            anchors.margins: 4
            width: 32
            height: 32
            radius: 16
            style: root.style.closeButton
            iconSize: 20
            iconSource: ZOVUtility.getImage("close.svg")
            Accessible.name: qsTr("Close notification")
            iconNormalColor: root.style.textColor
            iconHoveredColor: root.style.textColor
            iconPressedColor: root.style.textColor
            enabled: !root.closing
            onClicked: root.dismiss()
        }
    }
}
