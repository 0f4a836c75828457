import QtQuick

QtObject {
    property color textNormalColor: "#3D3D3D"
    property color textDisabledColor: "#E5E5E5"
    property color textWarningColor: "#DE8624"
    // A call on hold: the orange of the basics, dark enough to read as text on a selected row.
    property color textHoldColor: "#9A4D00"
    property color textErrorColor: "#C62828"
    // Links in text: apart from the text around them by hue as well as by their underline.
    property color textLinkColor: "#1F5FAD"
}
