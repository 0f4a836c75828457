// The window's shared objects (ids of the main window) and the application's context
// properties exist at run time only, out of qmllint's sight.
// qmllint disable unqualified
import QtQuick
import QtQuick.Layouts
import Styles
import ui
import ui.Components as Components
import "IntegrationTable.js" as Table
import "../../Diagnostics.js" as Diagnostics

// One integration of the list: its icon and name, whether it could sign in, and its switch.
Rectangle {
    id: root

    required property int index
    property bool focused: false
    readonly property var row: Table.rows[index]
    readonly property var user: ZOVApplication.settings.selectedUserShared
    readonly property var item: user ? user[row.key + "Integration"] : null
    readonly property var integration: ZOVApplication.integrations[row.key + "Integration"]
    // 0 nothing shown, 1 signed in, 2 failed.
    property int status: 0
    function theme() { return CurrentStyle.object }

    signal opened

    // The user's switch: at most one integration is on.
    function switchTo(on) {
        if (!item)
            return
        item.enabled = on
        if (on) {
            for (let other = 0; other < Table.rows.length; ++other) {
                const otherItem = user[Table.rows[other].key + "Integration"]
                if (other !== index && otherItem)
                    otherItem.enabled = false
            }
            Table.check(row.kind, integration, true)
            Diagnostics.sendDiagnosticsText("integrations_" + row.key + "Toggle")
        }
        if (row.kind === "server")
            integration.saveRequest()
    }
    function showStatus(success) {
        status = success ? 1 : Table.credentialsEmpty(row.key, item) ? 0 : 2
    }

    objectName: "integration_" + row.key
    height: 50
    color: hover.containsMouse && enabled ? theme().module.backgroundColor3 : "transparent"
    border.width: focused ? 1 : 0
    border.color: theme().module.defaultIconColor
    Accessible.role: Accessible.ListItem
    Accessible.name: row.name + (status === 1 ? ", " + qsTr("signed in")
                                 : status === 2 ? ", " + qsTr("sign-in failed") : "")
    Keys.onSpacePressed: if (row.kind !== "server" || !item.isNew) onOff.toggle()

    Connections {
        target: root.row.kind === "server" ? null : root.integration
        ignoreUnknownSignals: true

        function onAuthorized(success) { root.showStatus(success) }
        function onAuthorizationFinished(success) { root.showStatus(success) }
    }
    MouseArea {
        id: hover

        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: root.opened()
    }
    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        spacing: 12

        Image {
            Layout.preferredWidth: 36
            Layout.preferredHeight: 36
            sourceSize.width: 72
            sourceSize.height: 72
            source: "qrc:/ui/Images/" + root.row.icon
            opacity: root.enabled ? 1 : 0.5
        }
        Text {
            objectName: "integrationName"
            Layout.fillWidth: true
            elide: Text.ElideRight
            textFormat: Text.PlainText
            text: root.row.name
            color: root.theme().module.defaultTextColor
            font.family: fontMedium.name
            font.weight: Font.Medium
            font.pixelSize: 14
        }
        Components.SvgIcon {
            objectName: "statusIcon"
            Layout.preferredWidth: 20
            iconSize: 20
            visible: root.status !== 0
            source: Assets.icon(root.status === 1 ? "done.svg" : "close.svg")
            color: root.status === 1 ? root.theme().basics.successColor
                                     : root.theme().basics.errorColor
            Component.onCompleted: if (root.row.kind !== "server")
                                       Table.check(root.row.kind, root.integration, false)
        }
        Components.Switcher {
            id: onOff

            objectName: "integrationSwitch"
            checked: root.item ? root.item.enabled : false
            enabled: root.item !== null && !(root.row.kind === "server" && root.item.isNew)
            Layout.preferredWidth: 34
            tip: root.row.name
            // The list takes the keys for its rows (Space switches).
            activeFocusOnTab: false
            onClicked: {
                root.switchTo(checked)
                checked = Qt.binding(() => root.item ? root.item.enabled : false)
            }
        }
    }
}
