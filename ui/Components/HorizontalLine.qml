import QtQuick
import Styles

// A 1 px rule between items laid out horizontally (so the rule itself stands upright).
Rectangle {
    implicitWidth: 1
    color: CurrentStyle.object.lineStyle.normalColor
}
