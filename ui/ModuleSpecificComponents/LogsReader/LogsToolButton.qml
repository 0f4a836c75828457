import QtQuick
import ui.Components as Components

// A tool button of the log reader's bar: light icons on the reader's dark background.
Components.ToolButton {
    width: 40
    height: 40
    radius: 4
    iconNormalColor: "#D0D0D0"
    iconHoveredColor: "#FFFFFF"
    iconPressedColor: "#FFFFFF"
    backgroundNormalColor: "transparent"
    backgroundHoveredColor: "#333333"
    backgroundPressedColor: "#444444"
    Accessible.name: tip
}
