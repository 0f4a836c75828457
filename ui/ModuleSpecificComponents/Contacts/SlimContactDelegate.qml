import QtQuick

// A row of the operator's contacts grid in slim mode: one contact.
Item {
    id: root

    property var row: null

    implicitHeight: 44

    GridCell {
        objectName: "gridCell1"
        anchors.fill: parent
        anchors.margins: 2
        contact: root.row ? root.row.contact : null
    }
}
