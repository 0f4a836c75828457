// The window's shared objects (ids of the main window) and the application's context
// properties exist at run time only, out of qmllint's sight.
// qmllint disable unqualified
import QtQuick
import Styles
import ui.Components as Components
import "ModuleNames.js" as ModuleNames

// The module filter of the log reader: one check box per module that has records.
ListView {
    id: root

    // The theme in force, read without qmllint knowing its members.
    readonly property var theme: CurrentStyle.object
    // Every other row: a trace of the text colour over the pane.
    readonly property color shade: Qt.rgba(theme.module.defaultTextColor.r, theme.module.defaultTextColor.g,
                                           theme.module.defaultTextColor.b, 0.06)
    clip: true
    model: zentoLog.modulesNames
    activeFocusOnTab: true
    keyNavigationEnabled: true
    boundsBehavior: Flickable.StopAtBounds
    headerPositioning: ListView.OverlayHeader
    Accessible.role: Accessible.List
    Accessible.name: qsTr("Filter Module")

    // Space switches the module of the current row.
    Keys.onSpacePressed: {
        const entry = zentoLog.modulesNames.qmlGetByIndex(currentIndex)
        if (entry) {
            entry.checked = !entry.checked
            zentoLog.visibleRecords.invalidate()
        }
    }

    header: Rectangle {
        z: 2
        width: root.width
        height: 20
        color: root.theme.module.headerBackgroundColor

        Text {
            x: 6
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr("Filter Module")
            color: root.theme.module.headerTextColor
            font.family: fontRegular.name
            font.pixelSize: 14
        }
        Row {
            anchors.right: parent.right
            anchors.rightMargin: 6
            height: parent.height
            spacing: 6

            Repeater {
                model: [
                    { "name": "showAllButton", "text": qsTr("show all"), "show": true },
                    { "name": "hideAllButton", "text": qsTr("hide all"), "show": false }
                ]

                Components.RectButton {
                    required property var modelData

                    objectName: modelData.name
                    anchors.verticalCenter: parent.verticalCenter
                    height: 16
                    radius: 3
                    leftRightPadding: 6
                    fontPixelSize: 11
                    text: modelData.text
                    style: root.theme.button3
                    Accessible.name: modelData.text
                    onClicked: zentoLog.showAllModules(modelData.show)
                }
            }
        }
    }
    delegate: Rectangle {
        id: row

        required property var listItem
        required property int index

        width: root.width
        height: 20
        color: index % 2 ? root.shade : "transparent"
        border.width: root.activeFocus && ListView.isCurrentItem ? 1 : 0
        border.color: root.theme.module.defaultIconColor

        Components.CheckBox {
            x: 6
            height: parent.height
            focusPolicy: Qt.NoFocus
            text: row.listItem ? ModuleNames.readable(row.listItem.displayText) : ""
            checked: row.listItem ? row.listItem.checked : false
            Accessible.name: text
            onClicked: {
                root.currentIndex = row.index
                row.listItem.checked = checked
                zentoLog.visibleRecords.invalidate()
            }
        }
    }
}
