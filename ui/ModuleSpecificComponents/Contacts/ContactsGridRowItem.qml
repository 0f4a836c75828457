import QtQuick

// A row of the operator's contacts grid: two contacts side by side, either of which may be
// missing.
Item {
    id: root

    property var row: null

    implicitHeight: 48

    Row {
        anchors.fill: parent
        anchors.margins: 2
        spacing: 4

        GridCell {
            objectName: "gridCell1"
            width: (parent.width - parent.spacing) / 2
            height: parent.height
            contact: root.row ? root.row.contact1 : null
        }
        GridCell {
            objectName: "gridCell2"
            width: (parent.width - parent.spacing) / 2
            height: parent.height
            contact: root.row ? root.row.contact2 : null
        }
    }
}
