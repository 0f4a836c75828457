import QtQuick

// A soft shadow around `target`; declare it before the target so that it lies underneath.
BorderImage {
    property Item target

    source: "qrc:/ui/Images/RectShadow.png"
    border.left: 5
    border.right: 5
    border.top: 5
    border.bottom: 5
    anchors.fill: target
    anchors.leftMargin: -3
    anchors.rightMargin: -3
    anchors.topMargin: -2
    anchors.bottomMargin: -4
}
