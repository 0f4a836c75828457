import QtQuick

ButtonStyle {
    indicatorIconNormalColor: "#505050"
    indicatorIconDisabledColor: "#818181"
    indicatorBorderCheckedColor: "#505050"
    indicatorBorderNormalColor: "#777777"
    indicatorBorderDisabledColor: "#818181"
    textNormalColor: "#6B6B6B"
    textPressedColor: "#3D3D3D"
    textDisabledColor: "#818181"
}
