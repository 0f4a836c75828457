import QtQuick
import Styles
import ui.Components as Components

// A tool button of the log reader's bar, in the colours of the theme in force.
Components.ToolButton {
    readonly property QtObject module: CurrentStyle.object.module

    width: 40
    height: 40
    radius: 4
    iconNormalColor: module.defaultIconColor
    iconHoveredColor: module.defaultIconColor
    iconPressedColor: module.defaultIconColor
    backgroundNormalColor: "transparent"
    backgroundHoveredColor: module.backgroundColor3
    backgroundPressedColor: module.headerBackgroundColor
    Accessible.name: tip
}
