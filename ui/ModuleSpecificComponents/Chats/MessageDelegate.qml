// qmllint disable unqualified
import QtQuick
import QtQuick.Layouts
import QtQuick.Controls as QQC
import Styles
import ui.Components as Components
import ui.ModuleSpecificComponents.Contacts as Contacts
import "../../Components/Links.js" as Links

// One message of the chat view. The first message of a group (no older message, another
// sender, or more than 120 s after the older one) shows the sender's avatar and a header with
// name and time. The own user's messages sit on the right in the own colours. The text is the
// message's escaped rich-text form; a link opens in the browser only as a web address and only
// when clicked. Own messages outside the bot room offer Remove and Edit.
Item {
    id: root

    required property var listItem
    required property int index
    property var ownUser: null
    property bool botRoom: false
    property real listWidth: 400
    // The time the sender's name and the message's time are shown against; the view renews it.
    property date now: new Date()
    // In the list, the row animates itself, never its place there, so that a row that grows (a
    // picture or link card fetched later) takes its room at once: it fades in when its message
    // comes and out when it goes, and a message added or removed below it slides its drawing
    // from where it stood to its new place. Each takes `fadeDuration` ms.
    property int fadeDuration: 150
    // Where the list last placed the row's bottom (it lays the rows out from the bottom up), and
    // whether a row came or went below it since.
    property real placedBottom: NaN
    property bool displaced: false

    signal editRequested(string messageId, string content)
    signal removeRequested(string messageId)

    readonly property bool own: listItem !== null && ownUser !== null && listItem.contact === ownUser
    readonly property var older: listItem ? listItem.prevMessage : null
    readonly property bool startsGroup: !older || older.contact !== listItem.contact
                                        || (listItem.created - older.created) > 120000
    readonly property bool singleEmoji: listItem !== null && EmojiModel.find(listItem.content)
    readonly property string senderName: now && listItem && listItem.contact
                                         ? (listItem.contact.name + " " + listItem.contact.surname).trim()
                                         : "?"
    function theme() { return CurrentStyle.object }

    objectName: "message_" + index
    width: listWidth
    height: column.implicitHeight
    Accessible.role: Accessible.StaticText
    Accessible.name: senderName + ": " + (listItem ? listItem.content : "")
    transform: Translate { id: slide }

    ListView.onAdd: fadingIn.start()
    ListView.onRemove: {
        fadingIn.stop()
        fadingOut.start()
    }
    onIndexChanged: displaced = !isNaN(placedBottom)
    onYChanged: {
        const bottom = y + height
        if (displaced) {
            slide.y += placedBottom - bottom
            sliding.restart()
        }
        displaced = false
        placedBottom = bottom
    }

    NumberAnimation {
        id: fadingIn

        target: root
        property: "opacity"
        from: 0
        to: 1
        duration: root.fadeDuration
    }
    // The list keeps the row until it has faded out.
    SequentialAnimation {
        id: fadingOut

        PropertyAction { target: root; property: "ListView.delayRemove"; value: true }
        NumberAnimation { target: root; property: "opacity"; to: 0; duration: root.fadeDuration }
        PropertyAction { target: root; property: "ListView.delayRemove"; value: false }
    }
    NumberAnimation {
        id: sliding

        target: slide
        property: "y"
        to: 0
        duration: root.fadeDuration
    }

    Contacts.Avatar {
        id: avatar

        x: 8
        width: 40
        height: 40
        visible: root.startsGroup && !root.own
        initials: Format.initials(root.senderName)
        source: root.listItem && root.listItem.contact && root.listItem.contact.selectedAvatar
                ? root.listItem.contact.selectedAvatar.cacheUrl : ""
    }
    ColumnLayout {
        id: column

        x: root.own ? root.width - width - 12 : 56
        width: Math.min(root.width * 0.75, Math.max(bubble.implicitWidth, header.implicitWidth,
                                                    cards.implicitWidth))
        spacing: 4

        // The sender and the time: a long name is cut short, the time always shows.
        RowLayout {
            id: header

            readonly property string text: (root.own ? "" : sender.text + "  ") + time.text

            objectName: "messageHeader"
            visible: root.startsGroup
            Layout.alignment: root.own ? Qt.AlignRight : Qt.AlignLeft
            Layout.maximumWidth: root.width * 0.75
            spacing: 8

            Text {
                id: sender

                objectName: "messageSender"
                visible: !root.own
                Layout.fillWidth: true
                elide: Text.ElideRight
                textFormat: Text.PlainText
                text: root.senderName
                color: root.theme().chatMessage.headerTextColor
                font.family: fontMedium.name
                font.pixelSize: 12
            }
            Text {
                id: time

                objectName: "messageTime"
                textFormat: Text.PlainText
                text: Format.messageTime(root.listItem ? root.listItem.created : null, root.now)
                color: root.theme().chatMessage.headerTextColor
                font.family: fontMedium.name
                font.pixelSize: 12
            }
        }
        Rectangle {
            id: bubble

            Layout.alignment: root.own ? Qt.AlignRight : Qt.AlignLeft
            implicitWidth: Math.min(root.width * 0.75, body.implicitWidth + 20 + (menuButton.visible ? 28 : 0))
            implicitHeight: body.implicitHeight + 16
            radius: 8
            color: root.own ? root.theme().chatMessage.ownBackgroundColor
                            : root.theme().chatMessage.userBackgroundColor

            TextEdit {
                id: body

                objectName: "messageText"
                x: 10
                y: 8
                width: Math.min(implicitWidth, root.width * 0.75 - 20 - (menuButton.visible ? 28 : 0))
                readOnly: true
                selectByMouse: true
                wrapMode: TextEdit.Wrap
                textFormat: TextEdit.RichText
                text: root.listItem ? EmojiModel.withEmojiFont(Links.coloured(
                                          root.listItem.htmlContent,
                                          root.own ? root.theme().chatMessage.ownLinkColor
                                                   : root.theme().chatMessage.userLinkColor)) : ""
                color: root.own ? root.theme().chatMessage.ownTextColor
                                : root.theme().chatMessage.userTextColor
                font.family: fontRegular.name
                font.pixelSize: root.singleEmoji ? 24 : 14
                activeFocusOnPress: false
                onLinkActivated: link => Format.openLink(link)

                HoverHandler {
                    cursorShape: body.hoveredLink !== "" ? Qt.PointingHandCursor : Qt.IBeamCursor
                }
            }
            Components.ToolButton {
                id: menuButton

                objectName: "messageMenuButton"
                visible: root.own && !root.botRoom
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                width: 24
                height: 24
                // Drawn on the own bubble, in the bubble's own button colours.
                style: root.theme().chatMessage.ownButtonStyle
                iconSource: Format.image("more_vert.svg")
                iconSize: 16
                tip: qsTr("More options")
                Accessible.name: tip
                onClicked: menu.popup(menuButton, 0, menuButton.height)

                Components.ContextMenu {
                    id: menu

                    objectName: "messageMenu"

                    QQC.Action {
                        text: qsTr("Remove")
                        onTriggered: root.removeRequested(root.listItem.id)
                    }
                    QQC.Action {
                        text: qsTr("Edit")
                        onTriggered: root.editRequested(root.listItem.id, root.listItem.content)
                    }
                }
            }
        }
        Column {
            id: cards

            Layout.alignment: root.own ? Qt.AlignRight : Qt.AlignLeft
            spacing: 4
            visible: images.count + previews.count > 0

            Repeater {
                id: images

                model: root.listItem ? root.listItem.webImages : null
                delegate: ImageDelegate {
                    required property var listItem
                    image: listItem
                    own: root.own
                    maxWidth: root.width * 0.75
                }
            }
            Repeater {
                id: previews

                model: root.listItem ? root.listItem.webPreviews : null
                delegate: MetaDelegate {
                    required property var listItem
                    preview: listItem
                    own: root.own
                }
            }
        }
    }
}
