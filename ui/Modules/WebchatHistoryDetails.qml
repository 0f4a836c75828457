// The window's shared objects (ids of the main window) and the application's context
// properties exist at run time only, out of qmllint's sight.
// qmllint disable unqualified
import QtQuick
import QtQuick.Layouts
import Styles
import ui
import ui.Components as Components
import ui.ModuleSpecificComponents.History as History
import ui.ModuleSpecificComponents.Webchat as Webchat

// A finished web chat of the history: the visitor's inputs over its messages, read-only, the
// newest at the bottom. The events are paged in when the chat is chosen and when the list is
// scrolled to its beginning.
Components.ModuleBackground {
    id: root

    property string title: qsTr("Livechat History")

    signal close(string previousModuleName, var initData)

    objectName: "webchatHistoryDetails"

    function theme() { return CurrentStyle.object }

    content: Component {
        ColumnLayout {
            id: page

            readonly property var entry: ZOVApplication.models.selectedWebchatSessionHistory

            anchors.fill: parent
            anchors.margins: 16
            spacing: 12

            onEntryChanged: if (entry) entry.getMoreEvents()
            Component.onCompleted: if (entry) entry.getMoreEvents()

            // The page's size bounds every row: left to the layout alone, the rows ran past the
            // window's right edge and the messages past its bottom.
            RowLayout {
                id: titleRow

                Layout.fillWidth: true
                Layout.maximumWidth: page.width

                Components.RectButton {
                    objectName: "backButton"
                    Layout.preferredWidth: 150
                    Layout.preferredHeight: 34
                    style: root.theme().secondaryButton
                    text: qsTr("Back")
                    iconSource: Assets.icon("arrow_back.svg")
                    Accessible.name: text
                    onClicked: root.close("", {})
                }
                Text {
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    elide: Text.ElideRight
                    text: page.entry ? (page.entry.haveName ? page.entry.name : qsTr("Anonymous")) : ""
                    textFormat: Text.PlainText
                    font.family: fontBold.name
                    font.pixelSize: 16
                    color: root.theme().module.defaultTextColor
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
                Item { Layout.preferredWidth: 150 }
            }
            History.WebchatHistoryDetailsHeader {
                id: header

                Layout.fillWidth: true
                Layout.maximumWidth: page.width
                entry: page.entry
            }
            ListView {
                id: messages

                objectName: "webchatHistoryMessages"
                Layout.fillWidth: true
                Layout.maximumWidth: page.width
                Layout.maximumHeight: Math.max(0, page.height - titleRow.height - header.height
                                                  - 2 * page.spacing)
                Layout.fillHeight: true
                clip: true
                spacing: 2
                // The newest message is the list's first: it sits at the bottom.
                verticalLayoutDirection: ListView.BottomToTop
                model: page.entry ? page.entry.messages : null
                activeFocusOnTab: true
                Accessible.role: Accessible.List
                Accessible.name: qsTr("Messages")
                delegate: Webchat.MessageDelegate {
                    width: messages.width
                }
                onAtYBeginningChanged: if (atYBeginning && page.entry) page.entry.getMoreEvents()
                footer: Text {
                    width: ListView.view.width
                    height: 28
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    textFormat: Text.PlainText
                    text: page.entry && page.entry.haveMore && page.entry.isLoading
                          ? qsTr("Loading...") : qsTr("No more data")
                    font.family: fontRegular.name
                    font.pixelSize: 12
                    color: root.theme().module.headerTextColor
                }
            }
        }
    }
}
