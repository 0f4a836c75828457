import QtQuick

// The strip of live calls; it has no height while there are no calls.
Item {
    property Item globalRoot: null

    signal acceptTransferClicked
    signal cancelTransferClicked
    signal clicked(var call)

    objectName: "movableCalls"
    implicitHeight: 0
}
