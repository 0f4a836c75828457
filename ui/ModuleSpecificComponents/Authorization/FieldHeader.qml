import QtQuick
import Styles

// The caption above a field of the login form.
Text {
    font.family: fontMedium.name
    font.weight: Font.Medium
    font.pixelSize: 12
    color: CurrentStyle.object.module.headerTextColor
}
