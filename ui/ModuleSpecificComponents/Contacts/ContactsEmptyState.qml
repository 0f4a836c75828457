// The application's context properties exist at run time only, out of qmllint's sight.
// qmllint disable unqualified
import QtQuick
import Styles
import zov.utility
import ui.Components as Components
import ui.ModuleSpecificComponents.AppWindow as AppWindow
import "Utility.js" as ContactUtility

// What a contacts list shows when it has no contact to show: "No contacts", or, when the search
// found no one, that nothing matched the text, with a call to it where it is a number.
AppWindow.EmptyState {
    id: root

    // The theme in force, read without qmllint knowing its members.
    function theme() { return CurrentStyle.object }
    // The list view over the contacts model's current rows.
    required property ListView listView
    readonly property var models: ZOVApplication.models
    readonly property string searchText: models.searchText
    // The search text when it is a number that can be called.
    readonly property string searchNumber: {
        const number = ZOVUtility.sanitizePhoneNumber(searchText)
        return ZOVUtility.isPhoneNumber(number) ? number : ""
    }
    // Re-read whenever the rows change in number: a search that finds nothing leaves the
    // folders' headers alone, or no rows at all.
    readonly property bool matchesNothing: {
        const rows = root.listView.model
        const types = []
        for (let i = 0; rows && i < root.listView.count; ++i)
            types.push(rows.qmlGetByIndex(i).folderType)
        return ContactUtility.matchesNothing(root.searchText, types)
    }

    visible: listView.count === 0 || matchesNothing
    iconName: "contact_phone.svg"
    title: qsTr("Contacts")
    text: searchText !== "" ? qsTr("No match for \"%1\"").arg(searchText) : qsTr("No contacts")

    // The search bar's own call, offered where the eye now is.
    Components.RectButton {
        objectName: "callSearchedNumber"
        anchors.horizontalCenter: parent.horizontalCenter
        visible: root.searchText !== "" && root.searchNumber !== ""
        style: root.theme().button5
        iconSource: ZOVUtility.getImage("call.svg")
        iconSize: 18
        text: qsTr("Call %1").arg(root.searchText)
        onClicked: {
            ZOVApplication.modules.calls.call(root.searchText, null)
            root.models.searchText = ""
        }
    }
}
