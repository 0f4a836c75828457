import QtQuick
import QtQml.Models
import ui.ModuleSpecificComponents.TrayNotifications as TrayNotifications

// The desktop notifications that the managers request through the application object: one
// small window per request, stacked upwards from the bottom-right corner of the primary screen.
Item {
    id: root

    // Model order is arrival order; each entry: "id", "type", "timeout", "data".
    property alias notifications: notifications

    // The window height of each kind; other kinds show nothing and take no place.
    function heightFor(type) {
        switch (type) {
        case "default":
            return 58
        case "withCall":
        case "withTextInput":
            return 150
        }
        return -1
    }

    function indexOf(id) {
        for (let i = 0; i < notifications.count; ++i) {
            if (notifications.get(i).id === id)
                return i
        }
        return -1
    }

    function show(id, type, timeout, data) {
        if (indexOf(id) < 0)
            notifications.append({ "id": id, "type": type, "timeout": timeout, "data": data })
    }

    function removeNotification(id) {
        const row = indexOf(id)
        if (row >= 0)
            notifications.remove(row)
    }

    // How far above the bottom margin the notification at this row sits.
    function stackOffset(row) {
        let offset = 0
        for (let i = 0; i < row && i < notifications.count; ++i) {
            const height = heightFor(notifications.get(i).type)
            if (height > 0)
                offset += height + 20
        }
        return offset
    }

    objectName: "trayNotifications"

    ListModel {
        id: notifications
    }
    Connections {
        target: ZOVApplication

        function onRequestShowNotification(id, type, timeout, data) {
            root.show(id, type, timeout, data)
        }
        function onRequestRemoveNotification(id) {
            root.removeNotification(id)
        }
    }
    Instantiator {
        objectName: "notificationWindows"
        model: notifications

        TrayNotifications.Notification {
            required property var model
            required property int index

            notificationId: model.id
            kind: model.type
            timeout: model.timeout
            content: model.data
            contentHeight: root.heightFor(model.type)
            stackOffset: root.stackOffset(index)
            onHideAnimationFinished: Qt.callLater(root.removeNotification, notificationId)
        }
    }
}
