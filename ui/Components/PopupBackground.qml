pragma ComponentBehavior: Bound
import QtQuick
import Styles

// The body of a popup: the popup style's colour and outline over a soft shadow, so that every
// popup lifts off the pane it opens over, in both styles, with one look. Give it as a popup's
// `background`.
Rectangle {
    id: root

    // The theme in force, read without qmllint knowing its members.
    function theme() { return CurrentStyle.object }
    // A popup style of the theme: the colours of the body, its outline and its shadow.
    property var style: theme().popupForLightBackground
    // How far the shadow reaches beyond the body, in pixels.
    readonly property int shadowSize: 6

    objectName: "popupBackground"
    radius: 6
    color: style.backgroundColor
    border.width: 1
    border.color: style.borderColor

    // Rings of the shadow colour stacked under the body (children below their parent), each
    // one pixel wider than the last and shifted down a little as if lit from above: their alpha
    // adds up towards the body, so the shadow fades outwards without an effect pass.
    Repeater {
        model: root.shadowSize

        Rectangle {
            id: ring

            required property int index
            readonly property int spread: index + 1

            z: -1
            x: -ring.spread
            y: -ring.spread + 2
            width: root.width + 2 * ring.spread
            height: root.height + 2 * ring.spread
            radius: root.radius + ring.spread
            color: root.style.shadowColor
        }
    }
}
