import QtQuick
import Styles

// A list column without rows of its own yet: an icon and a line on the module background.
Rectangle {
    id: root

    property string title: ""
    property string iconName: ""
    property string emptyText: ""

    color: CurrentStyle.object.module.backgroundColor1

    EmptyState {
        anchors.fill: parent
        iconName: root.iconName
        title: root.title
        text: root.emptyText
    }
}
