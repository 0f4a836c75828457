import QtQuick
import Styles
import ui.Components as Components

// A tool button of the log reader's bar, in the colours of the theme in force.
Components.ToolButton {
    id: root

    // The theme in force, read without qmllint knowing its members.
    function theme() { return CurrentStyle.object }

    width: 40
    height: 40
    radius: 4
    iconNormalColor: root.theme().module.defaultIconColor
    iconHoveredColor: root.theme().module.defaultIconColor
    iconPressedColor: root.theme().module.defaultIconColor
    backgroundNormalColor: "transparent"
    backgroundHoveredColor: root.theme().module.backgroundColor3
    backgroundPressedColor: root.theme().module.headerBackgroundColor
    Accessible.name: tip
}
