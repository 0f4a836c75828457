import QtQuick

// Colours of a button by state. The checked colours are the pressed ones under another name,
// so a control that is checked looks pressed. The indicator colours serve check boxes, radio
// buttons and switches.
QtObject {
    id: root

    property color backgroundNormalColor: "transparent"
    property color backgroundPressedColor: "transparent"
    property color backgroundHoveredColor: "transparent"
    property color backgroundDisabledColor: "transparent"
    property alias backgroundCheckedColor: root.backgroundPressedColor

    property color borderNormalColor: "transparent"
    property color borderPressedColor: "transparent"
    property color borderHoveredColor: "transparent"
    property color borderDisabledColor: "transparent"
    property alias borderCheckedColor: root.borderPressedColor

    property color iconNormalColor: "#FFFFFF"
    property color iconPressedColor: "#FFFFFF"
    property color iconHoveredColor: "#FFFFFF"
    property color iconDisabledColor: "#818181"
    property alias iconCheckedColor: root.iconPressedColor

    property color textNormalColor: "#FFFFFF"
    property color textHoveredColor: "#FFFFFF"
    property color textPressedColor: "#FFFFFF"
    property color textDisabledColor: "#818181"
    property alias textCheckedColor: root.textPressedColor

    property color indicatorBackgroundNormalColor: "transparent"
    property color indicatorBackgroundCheckedColor: "transparent"
    property color indicatorBackgroundDisabledColor: "transparent"
    property color indicatorIconNormalColor: "#000000"
    property color indicatorIconCheckedColor: "#000000"
    property color indicatorIconDisabledColor: "#000000"
    property color indicatorBorderNormalColor: "#000000"
    property color indicatorBorderCheckedColor: "#000000"
    property color indicatorBorderDisabledColor: "#000000"
}
