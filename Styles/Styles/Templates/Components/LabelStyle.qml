import QtQuick

QtObject {
    property color textNormalColor: "#3D3D3D"
    property color textDisabledColor: "#E5E5E5"
    // A notice (a step of a call's path that waited long): an orange that reads on white as
    // text and as a mark (the basics' orange was 2.8:1).
    property color textWarningColor: "#B05A00"
    // A call on hold: the orange of the basics, dark enough to read as text on a selected row.
    property color textHoldColor: "#9A4D00"
    property color textErrorColor: "#C62828"
    // Links in text: apart from the text around them by hue as well as by their underline.
    property color textLinkColor: "#1F5FAD"
}
