// The window's shared objects (ids of the main window) and the application's context
// properties exist at run time only, out of qmllint's sight.
// qmllint disable unqualified
// The web-chat screens' script library, imported by its path, is out of qmllint's sight too.
// qmllint disable type
import QtQuick
import QtQuick.Layouts
import Styles
import ui.Components as Components
import "../Webchat/Utility.js" as WebchatUtility

// One web chat waiting in a queue: a circle in the session's colour (given by its place in the
// list, and kept by the session for its tab) with the visitor's initials, the visitor's name
// and channel, and the button that takes the chat and shows it.
Rectangle {
    id: root

    required property var listItem
    required property int index
    property bool focused: false
    readonly property string name: WebchatUtility.sessionName(listItem, qsTr("Anonymous"))
    function theme() { return CurrentStyle.object }

    function take() {
        const models = ZOVApplication.models
        listItem.reserve()
        models.selectedWebchatSession = listItem
        globalSignals.requestWebchatDetails()
    }

    // The session's colour by its place in the list, the three in turn.
    function paint() {
        const palette = ["#F3E0CC", "#B4D3D4", "#C6A8A8"]
        if (listItem && index >= 0)
            listItem.tabColor = palette[index % palette.length]
    }

    objectName: "queueChat_" + index
    height: 44
    color: focused ? root.theme().module.backgroundColor3 : "transparent"
    Accessible.role: Accessible.ListItem
    Accessible.name: name + (listItem && listItem.channelName !== "" ? ", " + listItem.channelName : "")
    Component.onCompleted: paint()
    onIndexChanged: paint()

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 8
        spacing: 10

        Rectangle {
            objectName: "queueChatAcronym"
            Layout.preferredWidth: 28
            Layout.preferredHeight: 28
            radius: 14
            color: root.listItem && root.listItem.tabColor !== "" ? root.listItem.tabColor
                                                                   : "#F3E0CC"
            Text {
                anchors.centerIn: parent
                text: WebchatUtility.acronym(root.listItem)
                color: "#3D3D3D"
                font.family: fontMedium.name
                font.pixelSize: 11
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 0
            Text {
                objectName: "queueChatName"
                Layout.fillWidth: true
                elide: Text.ElideRight
                textFormat: Text.PlainText
                text: root.name
                color: root.theme().module.defaultTextColor
                font.family: fontMedium.name
                font.pixelSize: 13
            }
            Text {
                Layout.fillWidth: true
                visible: text !== ""
                elide: Text.ElideRight
                textFormat: Text.PlainText
                text: root.listItem ? root.listItem.channelName : ""
                color: root.theme().module.headerTextColor
                font.family: fontRegular.name
                font.pixelSize: 11
            }
        }
        Components.ToolButton {
            objectName: "takeQueueChatButton"
            Layout.preferredWidth: 30
            Layout.preferredHeight: 30
            iconSource: Format.image("chat.svg")
            iconSize: 18
            iconNormalColor: root.theme().basics.answerColor
            tip: qsTr("Take chat")
            Accessible.name: tip + " " + root.name
            onClicked: root.take()
        }
    }
}
