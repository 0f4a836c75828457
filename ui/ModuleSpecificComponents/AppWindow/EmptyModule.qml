import QtQuick
import Styles
import zov.utility
import ui.Components as Components

// A module screen without content of its own yet: its icon and title over an empty page. It
// carries what the dashboards expect of every module: an object name, a title and `close`.
Components.ModuleBackground {
    id: root

    property string title: ""
    property string iconName: ""
    property string emptyText: qsTr("Nothing to show here yet.")

    signal close(string previousModuleName, var initData)

    content: Component {
        EmptyState {
            iconName: root.iconName
            title: root.title
            text: root.emptyText
        }
    }
}
