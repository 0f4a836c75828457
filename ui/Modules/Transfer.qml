import QtQuick

// The call-transfer overlay, hidden until a transfer asks for it.
Item {
    property string externalNumber: ""
    property bool transferOptionsVisible: false

    function show() {
        visible = true
    }

    objectName: "transfer"
    visible: false
}
