import QtQuick

// Merges another call into the selected one.
CallsPicker {
    objectName: "callsMerge"
    title: qsTr("Merge call")
    text: qsTr("Please select merge destination")
    iconName: "call_merge.svg"
    onPicked: call => {
        call.mergeWithSelectedCall()
        Format.report("callsMergePopup_mergeCall")
    }
}
