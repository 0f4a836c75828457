// The delegates reach this file's ids, out of qmllint's sight.
// qmllint disable unqualified
import QtQuick
import QtQuick.Controls as QQC
import QtQuick.Layouts
import Styles
import ui.Components as Components
import zov.utility

// The number to transfer to: the typed number alone, or the contact's extension (checked at
// first) and then each of its numbers. Transfer takes the checked one, or the first.
TransferPanel {
    id: root

    property string externalNumber: ""
    property var target: null
    // The theme in force, read without qmllint knowing its members.
    function theme() { return CurrentStyle.object }
    // The numbers offered, in order.
    readonly property var numbers: {
        if (externalNumber !== "")
            return [externalNumber]
        const found = []
        if (!target)
            return found
        if (target.extension !== "")
            found.push(target.extension)
        const fields = target.allNumbers
        for (let row = 0; fields && row < fields.count; ++row) {
            const field = fields.qmlGetByIndex(row)
            if (field && field.value !== "")
                found.push(field.value)
        }
        return found
    }

    signal back
    signal transfer(string number)

    // The row of the checked number.
    property int checkedRow: 0

    function accept() {
        const row = checkedRow >= 0 && checkedRow < numbers.length ? checkedRow : 0
        if (numbers.length > 0 && numbers[row] !== "")
            transfer(numbers[row])
    }

    onNumbersChanged: checkedRow = 0

    objectName: "transferNumberSelector"
    text: qsTr("Pick target phone number")

    QQC.ButtonGroup {
        id: group
    }
    Repeater {
        model: root.numbers

        Components.RadioButton {
            id: radio

            required property string modelData
            required property int index

            objectName: "transferNumber_" + radio.index
            Layout.fillWidth: true
            text: radio.modelData
            checked: radio.index === root.checkedRow
            QQC.ButtonGroup.group: group
            onClicked: root.checkedRow = radio.index
            Keys.onReturnPressed: root.accept()
            Keys.onEnterPressed: root.accept()
        }
    }
    RowLayout {
        Layout.fillWidth: true
        spacing: 8

        Components.RectButton {
            objectName: "transferBackButton"
            Layout.fillWidth: true
            height: 36
            iconSource: ZOVUtility.getImage("arrow_back.svg")
            iconSize: 18
            style: root.theme().secondaryButton
            text: qsTr("Back")
            onClicked: root.back()
        }
        Components.RectButton {
            objectName: "transferNumberButton"
            Layout.fillWidth: true
            height: 36
            text: qsTr("Transfer")
            Accessible.defaultButton: true
            onClicked: root.accept()
        }
    }
}
