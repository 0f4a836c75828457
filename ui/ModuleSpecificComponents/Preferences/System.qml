// The window's shared objects (ids of the main window) and the application's context
// properties exist at run time only, out of qmllint's sight.
// qmllint disable unqualified
import QtQuick
import QtQuick.Controls as QQC
import QtQuick.Layouts
import Styles
import ui.Components as Components
import zov.utility
import "../../Diagnostics.js" as Diagnostics

// Version and updates: the build's version, the branch to check, the change log, and the way
// to the log reader.
Item {
    id: root

    // The theme in force, read without qmllint knowing its members.
    readonly property var theme: CurrentStyle.object
    readonly property var updater: ZOVApplication.modules.updater
    readonly property var branches: BRANDING === "Halvane"
        ? [{ "id": "stable", "text": "stable" }, { "id": "beta", "text": "beta" },
           { "id": "alpha", "text": "alpha" }]
        : [{ "id": "stable", "text": "stable" }, { "id": "beta", "text": "beta" }]

    function branchIndex(branch) {
        const index = branches.findIndex(entry => entry.id === branch)
        return index < 0 ? 0 : index
    }

    objectName: "systemPreferences"

    Connections {
        target: root.updater

        function onSkipped() {
            messageBox.show(qsTr("Information"), qsTr("There is a new version, but it has been marked as skipped"), true, false, null)
        }
        function onUpToDate() {
            messageBox.show(qsTr("Information"), qsTr("Everything is up to date"), true, false, null)
        }
    }
    ColumnLayout {
        anchors.fill: parent
        anchors.topMargin: 30
        spacing: 20

        Flow {
            Layout.fillWidth: true
            spacing: 20

            Column {
                width: 220
                spacing: 4

                PageHeader { text: qsTr("Current version") }
                Text {
                    objectName: "currentVersion"
                    height: 36
                    verticalAlignment: Text.AlignVCenter
                    text: APP_VERSION + " " + APP_BRANCH
                    color: root.theme.module.defaultTextColor
                    font.family: fontRegular.name
                    font.pixelSize: 14
                }
            }
            Column {
                width: 220
                spacing: 4

                PageHeader { text: qsTr("Branch") }
                Components.Dropdown {
                    id: branch

                    objectName: "branchDropdown"
                    width: 220
                    popupModel: root.branches
                    currentIndex: root.branchIndex(APP_BRANCH)
                    // The running branch first; the branch to check is the user's choice.
                    holdsChoice: true
                    Accessible.name: qsTr("Branch")
                }
            }
            Column {
                width: 220
                spacing: 4

                PageHeader { text: " " }
                Components.RectButton {
                    objectName: "checkUpdatesButton"
                    height: 36
                    enabled: !root.updater.disabled()
                    style: root.theme.button3
                    text: qsTr("Check for updates")
                    tip: enabled ? "" : qsTr("Updates are handled by your IT Department")
                    Accessible.name: text
                    onClicked: root.updater.checkUpdates(branch.displayText)
                }
            }
        }
        // The change log of the version offered, in a box of its own; without one, nothing.
        Rectangle {
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: root.updater.changelog !== ""
            color: root.theme.defaultMultiLineInput.backgroundColor
            radius: 5

            Flickable {
                id: changelog

                objectName: "changelog"
                anchors.fill: parent
                anchors.margins: 12
                clip: true
                contentHeight: changelogText.implicitHeight
                boundsBehavior: Flickable.StopAtBounds
                QQC.ScrollIndicator.vertical: Components.ScrollIndicator {}

                Text {
                    id: changelogText

                    objectName: "changelogText"
                    width: changelog.width
                    wrapMode: Text.Wrap
                    textFormat: Text.RichText
                    text: root.updater.changelog
                    color: root.theme.defaultMultiLineInput.textColor
                    linkColor: root.theme.label.textLinkColor
                    font.family: fontRegular.name
                    font.pixelSize: 13
                    onLinkActivated: link => ZOVLinks.open(link)
                }
            }
        }
        Item {
            Layout.fillHeight: true
            visible: root.updater.changelog === ""
        }
        Components.RectButton {
            objectName: "showLogsReaderButton"
            height: 36
            style: root.theme.button2
            text: qsTr("Show Logs Reader")
            Accessible.name: text
            onClicked: {
                logsReader.open()
                Diagnostics.sendDiagnosticsText("settings_system_showLogsReader")
            }
        }
    }
}
