// qmllint disable unqualified
import QtQuick
import ui
import QtQuick.Layouts
import Styles
import ui.Components as Components
import "Utility.js" as Utility
// The program registers this module at run time; qmllint cannot read it.
// qmllint disable import
import zov.utility

// One web-chat message. The first of an author's group carries a caption with the author and
// the time. The text is the visitor's own: it is shown as text, never as markup; web addresses
// in it become links that open in the browser after the user agrees. The own user's messages
// sit on the right; with the delivery check an own message keeps the visitor's colour until it
// is delivered. In the live chat the own messages can be edited and deleted.
Item {
    id: root

    required property var listItem
    required property int index
    property bool checkDelivery: false
    property bool editable: false
    readonly property bool own: listItem !== null && listItem.isOwn
    readonly property bool editing: listItem !== null && listItem.isEditing
    readonly property bool ownColours: own && (!checkDelivery || listItem.isDelivered)
    readonly property string caption: {
        if (!listItem)
            return ""
        const time = listItem.createdWhenText
        if (own)
            return time
        if (listItem.contact)
            return qsTr("%1 %2").arg(listItem.contact.name).arg(listItem.contact.surname).trim()
                   + " " + time
        if (listItem.history)
            return (listItem.history.haveName ? listItem.history.name : qsTr("Anonymous")) + " " + time
        if (listItem.pbxUserId === "0" && listItem.session)
            return Utility.sessionName(listItem.session, qsTr("Anonymous")) + " " + time
        return time
    }
    readonly property string shownText: listItem && listItem.isDeleted
                                        ? qsTr("This message has been deleted.")
                                        : (listItem ? listItem.textContent : "")
    function theme() { return CurrentStyle.object }

    // The text escaped piece by piece, with its web addresses as links. A link's target is the
    // address exactly as the visitor sent it: styled text takes the attribute as written, so it is
    // not escaped, and an address ends before any character that could close the attribute. An
    // address that would not open (no host) stays text.
    function linked(text) {
        const escaped = piece => piece.replace(/&/g, "&amp;").replace(/</g, "&lt;")
                                      .replace(/>/g, "&gt;").replace(/"/g, "&quot;")
                                      .replace(/\n/g, "<br>")
        const source = String(text)
        const links = /https?:\/\/[^\s<>"]+/gi
        let html = ""
        let from = 0
        for (let found = links.exec(source); found !== null; found = links.exec(source)) {
            if (!ZOVLinks.isWeb(found[0]))
                continue
            html += escaped(source.slice(from, found.index))
                    + "<a href=\"" + found[0] + "\">" + escaped(found[0]) + "</a>"
            from = found.index + found[0].length
        }
        return html + escaped(source.slice(from))
    }

    signal fullyShown(string messageId)

    objectName: "webchatMessage_" + index
    implicitHeight: column.implicitHeight + 4
    height: implicitHeight
    Accessible.role: Accessible.StaticText
    Accessible.name: (caption !== "" ? caption + ": " : "") + shownText
                     + (listItem && listItem.isEdited && !listItem.isDeleted ? ", " + qsTr("edited") : "")
                     + (listItem && listItem.isSendFailed ? ", " + qsTr("not sent") : "")

    function checkShown() {
        const view = ListView.view
        if (index !== 0 || !view || !listItem)
            return
        if (y >= view.contentY && y + height <= view.contentY + view.height)
            fullyShown(listItem.id)
    }
    Component.onCompleted: shownCheck.start()
    Timer {
        id: shownCheck

        interval: 0
        onTriggered: root.checkShown()
    }
    Connections {
        target: root.index === 0 ? root.ListView.view : null
        function onContentYChanged() { root.checkShown() }
    }

    HoverHandler { id: hover }

    ColumnLayout {
        id: column

        x: root.own ? root.width - width - 12 : 12
        width: Math.min(root.width / 2, Math.max(bubble.implicitWidth, captionText.implicitWidth,
                                                 root.editing ? root.width / 2 : 0))
        spacing: 2

        Text {
            id: captionText

            Layout.alignment: root.own ? Qt.AlignRight : Qt.AlignLeft
            visible: root.listItem !== null && root.listItem.isFirst
            text: root.caption
            textFormat: Text.PlainText
            font.family: fontRegular.name
            font.pixelSize: 11
            color: root.theme().chatMessage.headerTextColor
        }
        Rectangle {
            id: bubble

            Layout.fillWidth: true
            visible: !root.editing
            implicitWidth: Math.min(root.width / 2, messageText.implicitWidth + 20)
            implicitHeight: messageText.implicitHeight + 14
            radius: 8
            color: root.ownColours ? root.theme().chatMessage.ownBackgroundColor
                                   : root.theme().chatMessage.userBackgroundColor

            Text {
                id: messageText

                objectName: "webchatMessageText"
                x: 10
                y: 7
                width: Math.min(implicitWidth, root.width / 2 - 20)
                text: root.listItem && root.listItem.isDeleted ? root.shownText : root.linked(root.shownText)
                textFormat: Text.StyledText
                wrapMode: Text.Wrap
                font.family: fontRegular.name
                font.italic: root.listItem !== null && root.listItem.isDeleted
                font.pixelSize: 13
                color: root.ownColours ? root.theme().chatMessage.ownTextColor
                                       : root.theme().chatMessage.userTextColor
                linkColor: color
                onLinkActivated: link => linkQuestion.ask(link)
            }
        }
        Text {
            Layout.alignment: root.own ? Qt.AlignRight : Qt.AlignLeft
            // A deleted message shows only that it was deleted, edited before or not.
            visible: root.listItem !== null && !root.listItem.isDeleted
                     && (root.listItem.isEdited || root.listItem.isSendFailed)
            textFormat: Text.PlainText
            text: root.listItem && root.listItem.isSendFailed ? qsTr("Not sent") : qsTr("Edited")
            font.family: fontRegular.name
            font.pixelSize: 10
            color: root.listItem && root.listItem.isSendFailed ? "#D64545"
                                                                : root.theme().chatMessage.footerTextColor
        }
        EditMessage {
            Layout.fillWidth: true
            visible: root.editing
            active: root.editing
            message: root.listItem
        }
    }

    Row {
        objectName: "webchatMessageActions"
        anchors.right: column.left
        anchors.rightMargin: 4
        anchors.verticalCenter: column.verticalCenter
        spacing: 2
        visible: root.editable && root.own && !root.editing && root.listItem !== null
                 && !root.listItem.isDeleted && root.listItem.id !== "0"
                 && (hover.hovered || editButton.activeFocus || deleteButton.activeFocus)

        Components.ToolButton {
            id: editButton

            objectName: "webchatEditMessageButton"
            style: root.theme().toolButton5
            width: 26
            height: 26
            iconSource: Assets.icon("edit.svg")
            iconSize: 16
            tip: qsTr("Edit message")
            Accessible.name: tip
            onClicked: root.listItem.isEditing = true
        }
        Components.ToolButton {
            id: deleteButton

            objectName: "webchatDeleteMessageButton"
            style: root.theme().toolButton5
            width: 26
            height: 26
            iconSource: Assets.icon("delete.svg")
            iconSize: 16
            tip: qsTr("Delete message")
            Accessible.name: tip
            onClicked: root.listItem.requestDelete()
        }
    }

    Components.LinkQuestion {
        id: linkQuestion
    }
}
