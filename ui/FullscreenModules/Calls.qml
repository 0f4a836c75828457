import QtQuick

// The strip of live calls of the operator dashboard; it has no height while there are no calls.
Item {
    property Item globalRoot: null

    signal acceptTransferClicked
    signal cancelTransferClicked
    signal clicked(var call)

    objectName: "operatorCalls"
    implicitHeight: 0
}
