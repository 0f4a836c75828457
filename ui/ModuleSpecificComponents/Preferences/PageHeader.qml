// The window's shared objects (ids of the main window) and the application's context
// properties exist at run time only, out of qmllint's sight.
// qmllint disable unqualified
import QtQuick
import Styles

// The caption above a control of the preference pages.
Text {
    // The theme in force, read without qmllint knowing its members.
    readonly property var theme: CurrentStyle.object

    color: theme.module.defaultTextColor
    font.family: fontMedium.name
    font.weight: Font.Medium
    font.pixelSize: 13
    elide: Text.ElideRight
}
