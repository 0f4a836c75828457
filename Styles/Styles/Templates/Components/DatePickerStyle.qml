import QtQuick

QtObject {
    property color itemBackgroundColor1: "#FFFFFF"
    property color itemBackgroundColor2: "#EFEFEF"
    property color itemBackgroundSelectedColor: "#CCCCCC"
    property color itemNormalTextColor: "#6B6B6B"
    // Today's date: the orange of the basics reads too faintly as text on these cells.
    property color itemTodayTextColor: "#A35200"
    property color itemSelectedTextColor: "#3D3D3D"
    property TextInputStyle input: TextInputStyle {}
    property PopupStyle popup: PopupStyle {}
}
