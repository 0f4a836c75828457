import QtQuick
import Styles
import zov.utility
import ui.Components as Components

// One desktop notification, on the notification window: a frameless window in the bottom-right
// corner of the primary screen, above the notifications that came before it. It fades in, closes
// by its button, by an answer or by its time-out, and fades out before the manager removes it
// (on `hideAnimationFinished`).
Components.NotificationWindow {
    id: root

    // "default", "withCall" or "withTextInput"; another kind shows nothing.
    property string kind: ""
    property var content: ({})
    property int contentHeight: 58
    property real stackOffset: 0
    readonly property QtObject style: CurrentStyle.object.trayNotification
    readonly property rect area: ZOVApplication.primaryScreen
                                 ? ZOVApplication.primaryScreen.availableGeometry
                                 : Qt.rect(0, 0, 0, 0)
    readonly property Item body: loader.item
    readonly property real frameOpacity: contentItem.opacity

    // Sends the user's answer to the manager that asked, by the item it named.
    function answer(data) {
        const itemId = content && content.itemId !== undefined ? String(content.itemId) : ""
        const itemType = content && content.itemType !== undefined ? String(content.itemType) : ""
        ZOVApplication.notificationUiEvent(itemId, itemType, data)
    }

    objectName: "notification_" + notificationId
    qScreen: ZOVApplication.primaryScreen
    height: Math.max(contentHeight, 58)
    y: area.y + area.height - 20 - height - stackOffset
    animationDuration: 250
    animationEasing: Easing.InOutQuad
    autoCloseBlocked: body !== null && body.blockAutoClose
    backgroundColor: style.backgroundColor
    radius: 10
    borderColor: style.borderColor
    borderWidth: 1

    Component.onCompleted: {
        if (loader.status === Loader.Ready)
            show()
    }

    Item {
        objectName: "frame"
        anchors.fill: parent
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
                    root.hide()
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
            enabled: !root.hiding
            onClicked: root.hide()
        }
    }
}
