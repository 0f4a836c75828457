import QtQuick
import Styles

// A 1 px rule between items laid out vertically (so the rule itself lies flat).
Rectangle {
    implicitHeight: 1
    color: CurrentStyle.object.lineStyle.normalColor
}
