import QtQuick
import QtQuick.Controls as QQC
import Styles
import "ButtonKeys.js" as ButtonKeys
import "StateColor.js" as StateColor

// A flat icon button with an optional caption under the icon.
QQC.Button {
    id: root

    property QtObject style: CurrentStyle.object.defaultToolButton
    property string iconSource: ""
    property string iconNormal: iconSource
    property string iconPressed: iconSource
    property string iconHovered: iconNormal
    property string iconDisabled: iconSource
    property int iconSize: 24
    property real iconRotation: 0
    property color iconNormalColor: style.iconNormalColor
    property color iconPressedColor: style.iconPressedColor
    property color iconHoveredColor: style.iconHoveredColor
    property color iconDisabledColor: style.iconDisabledColor
    property color backgroundNormalColor: style.backgroundNormalColor
    property color backgroundPressedColor: style.backgroundPressedColor
    property color backgroundHoveredColor: style.backgroundHoveredColor
    property color backgroundDisabledColor: style.backgroundDisabledColor
    property real radius: 0
    property real topLeftRadius: radius
    property real topRightRadius: radius
    property real bottomLeftRadius: radius
    property real bottomRightRadius: radius
    property int cursorShape: Qt.PointingHandCursor
    property string tip: ""
    readonly property alias currentBackgroundColor: backgroundRect.color

    readonly property bool __down: down || checked

    // The style with all of a button style's colours, read without qmllint knowing its members.
    function __buttonStyle() { return root.style }

    function __keyClick() {
        if (checkable)
            toggle()
        clicked()
    }

    flat: true
    hoverEnabled: true
    padding: 0
    implicitWidth: 50
    implicitHeight: 50

    // Icon-only buttons are named by their tip.
    Accessible.name: text !== "" ? text : tip
    Accessible.description: text !== "" ? tip : ""
    Keys.onReturnPressed: event => { if (ButtonKeys.activates(event) && !event.isAutoRepeat) root.__keyClick() }
    Keys.onEnterPressed: event => { if (ButtonKeys.activates(event) && !event.isAutoRepeat) root.__keyClick() }
    Keys.onShortcutOverride: event => event.accepted = ButtonKeys.activates(event)

    background: CornerRectangle {
        id: backgroundRect

        implicitWidth: 50
        implicitHeight: 50
        topLeftRadius: root.topLeftRadius
        topRightRadius: root.topRightRadius
        bottomLeftRadius: root.bottomLeftRadius
        bottomRightRadius: root.bottomRightRadius
        color: StateColor.pick(root.enabled, root.__down, root.hovered,
                               root.backgroundDisabledColor, root.backgroundPressedColor,
                               root.backgroundHoveredColor, root.backgroundNormalColor)

        // The style's outline, where it has one, as a button drawn on a surface of its own
        // shade needs (drawn with the body's one radius: an outlined button has even corners).
        Rectangle {
            anchors.fill: parent
            radius: backgroundRect.__bodyRadius
            color: "transparent"
            border.width: 1
            border.color: {
                const style = root.__buttonStyle()
                return StateColor.pick(root.enabled, root.__down, root.hovered,
                                       style.borderDisabledColor, style.borderPressedColor,
                                       style.borderHoveredColor, style.borderNormalColor)
            }
        }
    }

    contentItem: Item {
        Column {
            anchors.centerIn: parent
            spacing: 4

            SvgIcon {
                anchors.horizontalCenter: parent.horizontalCenter
                iconSize: root.iconSize
                iconRotation: root.iconRotation
                source: StateColor.pick(root.enabled, root.__down, root.hovered, root.iconDisabled,
                                        root.iconPressed, root.iconHovered, root.iconNormal)
                color: StateColor.pick(root.enabled, root.__down, root.hovered,
                                       root.iconDisabledColor, root.iconPressedColor,
                                       root.iconHoveredColor, root.iconNormalColor)
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                visible: root.text !== ""
                textFormat: Text.PlainText
                text: root.text
                // The caption in the state's colour, as the body and icon are: a hovered or
                // pressed body changes its shade, and the normal text may vanish on it.
                color: {
                    const style = root.__buttonStyle()
                    return StateColor.pick(root.enabled, root.__down, root.hovered,
                                           style.textDisabledColor, style.textPressedColor,
                                           style.textHoveredColor, style.textNormalColor)
                }
                font.family: fontMedium.name
                font.weight: Font.Medium
                font.pixelSize: 13
            }
        }
    }

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.NoButton
        cursorShape: root.cursorShape
    }
    FocusFrame {
        shown: root.visualFocus
        controlRadius: root.radius
    }
    ToolTip {
        visible: root.tip !== "" && root.hovered
        text: root.tip
    }
}
