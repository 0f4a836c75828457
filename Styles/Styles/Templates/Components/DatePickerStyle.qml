import QtQuick

QtObject {
    property color itemBackgroundColor1: "#FFFFFF"
    property color itemBackgroundColor2: "#EFEFEF"
    property color itemBackgroundSelectedColor: "#CCCCCC"
    property color itemNormalTextColor: "#777777"
    property color itemSelectedTextColor: "#3D3D3D"
    property TextInputStyle input: TextInputStyle {}
    property PopupStyle popup: PopupStyle {}
}
