// The window's shared objects (ids of the main window) and the application's context
// properties exist at run time only, out of qmllint's sight.
// qmllint disable unqualified
import QtQuick
import QtQuick.Layouts
import Styles
import ui
import ui.Components as Components
import ui.ModuleSpecificComponents.Preferences as Preferences

// A column's caption with a help mark that explains it while hovered.
RowLayout {
    id: root

    property string text: ""
    property string tip: ""

    spacing: 6

    // The theme in force, read without qmllint knowing its members.
    function theme() { return CurrentStyle.object }

    Preferences.PageHeader { text: root.text }
    Components.SvgIcon {
        iconSize: 16
        source: Assets.icon("help.svg")
        color: root.theme().module.defaultTextColor
        Accessible.role: Accessible.StaticText
        Accessible.name: root.tip

        Components.ToolTip {
            visible: helpHover.hovered
            text: root.tip
        }
        HoverHandler { id: helpHover }
    }
}
