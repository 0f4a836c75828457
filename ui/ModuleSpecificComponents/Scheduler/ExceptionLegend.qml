// The window's shared objects (ids of the main window) and the application's context
// properties exist at run time only, out of qmllint's sight.
// qmllint disable unqualified
import QtQuick
import QtQuick.Controls as QQC
import QtQuick.Layouts
import Styles
import ui
import ui.Components as Components

// What the colours of a routing's week mean: each allowed destination with its colour, name and
// destination. Opened by the calendar's information button; a click beside it closes it.
QQC.Popup {
    id: root

    property var routing: null
    readonly property bool animated: ZOVApplication.settings.selectedUserShared?.enableAnimations === true

    function theme() { return CurrentStyle.object }

    objectName: "exceptionLegend"
    parent: QQC.Overlay.overlay
    anchors.centerIn: parent
    width: 340
    height: 400
    modal: true
    dim: true
    padding: 16
    focus: true
    closePolicy: QQC.Popup.CloseOnEscape | QQC.Popup.CloseOnPressOutside

    enter: Transition {
        NumberAnimation { property: "scale"; from: 0.8; to: 1; duration: root.animated ? 150 : 0 }
    }
    exit: Transition {
        SequentialAnimation {
            NumberAnimation { property: "scale"; from: 1; to: 0.8; duration: root.animated ? 150 : 0 }
            PauseAnimation { duration: root.animated ? 150 : 0 }
        }
    }
    background: Components.PopupBackground {
        radius: 8
    }

    contentItem: ColumnLayout {
        spacing: 10
        Accessible.role: Accessible.Dialog
        Accessible.name: qsTr("Information")

        RowLayout {
            Layout.fillWidth: true

            Text {
                Layout.fillWidth: true
                text: qsTr("Information")
                color: root.theme().module.defaultTextColor
                font.family: fontBold.name
                font.bold: true
                font.pixelSize: 16
            }
            Components.ToolButton {
                objectName: "closeLegendButton"
                Layout.preferredWidth: 32
                Layout.preferredHeight: 32
                iconSize: 20
                iconSource: Assets.icon("close.svg")
                tip: qsTr("Close")
                onClicked: root.close()
            }
        }
        ListView {
            objectName: "legendList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            model: root.routing ? root.routing.exceptions : null
            boundsBehavior: Flickable.StopAtBounds
            Accessible.role: Accessible.List
            Accessible.name: qsTr("Information")
            QQC.ScrollIndicator.vertical: Components.ScrollIndicator {}

            delegate: LegendRow {}
        }
    }
}
