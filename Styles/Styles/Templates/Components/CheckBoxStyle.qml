import QtQuick

ButtonStyle {
    indicatorBackgroundNormalColor: "#FFFFFF"
    indicatorBackgroundCheckedColor: "#505050"
    indicatorIconNormalColor: "#FFFFFF"
    indicatorBorderNormalColor: "#777777"
    indicatorBorderCheckedColor: "#777777"
    textNormalColor: "#6B6B6B"
    textCheckedColor: "#3D3D3D"
}
