// The window's font loaders (ids of the main window) exist at run time only, out of qmllint's
// sight.
// qmllint disable unqualified
import QtQuick
import QtQuick.Controls as QQC
import Styles
import ui.Components as Components

// The segments of a transcript, each with its speaker above its words, the speakers on two
// sides: each new speaker takes the next index as it first speaks, and odd indices are drawn on
// the own side. An unknown speaker goes with the side opposite the speaker who joined last. A
// live transcript scrolls to each new segment; empty, it shows that it waits.
Item {
    id: root

    required property var messages
    property bool live: false

    // The speakers' indices, as long as the view lives; and the sides worked out so far, row by
    // row (a row's side depends on the rows before it).
    property var speakerIndex: ({})
    property string newestSpeaker: ""
    property var sides: []

    // The theme in force, read without qmllint knowing its members.
    function theme() { return CurrentStyle.object }

    function isUnknown(name) {
        return name === "Unknown Speaker" || name === "Okänd talare"
    }

    function ownSide(row) {
        while (sides.length <= row && sides.length < messages.count) {
            const name = messages.qmlGetByIndex(sides.length).speakerId
            let own
            if (isUnknown(name)) {
                own = newestSpeaker !== "" && speakerIndex[newestSpeaker] % 2 === 0
            } else {
                if (speakerIndex[name] === undefined) {
                    speakerIndex[name] = Object.keys(speakerIndex).length
                    newestSpeaker = name
                }
                own = speakerIndex[name] % 2 === 1
            }
            sides.push(own)
        }
        return sides[row] === true
    }

    objectName: "transcriptionMessages"

    ListView {
        id: list

        objectName: "transcriptionMessagesView"
        anchors.fill: parent
        clip: true
        spacing: 10
        model: root.messages
        boundsBehavior: Flickable.StopAtBounds
        Accessible.role: Accessible.List
        Accessible.name: qsTr("Transcript")
        QQC.ScrollIndicator.vertical: Components.ScrollIndicator {}
        onCountChanged: {
            // A list that starts again (another transcript) works its sides out again; the
            // speakers keep their indices.
            if (count < root.sides.length)
                root.sides = []
            if (root.live && count > 0)
                toBottom.restart()
        }

        NumberAnimation {
            id: toBottom

            target: list
            property: "contentY"
            to: Math.max(list.contentHeight - list.height, 0) + list.originY
            duration: 300
            easing.type: Easing.OutQuad
        }

        delegate: Item {
            id: segment

            required property var listItem
            required property int index
            readonly property bool own: root.ownSide(index)
            readonly property string speakerName: listItem ? listItem.speakerId : ""
            readonly property string segmentText: listItem ? listItem.text : ""
            readonly property string segmentHtml: listItem ? listItem.htmlText : ""

            width: list.width
            height: bubble.height
            Accessible.role: Accessible.ListItem
            Accessible.name: speakerName + ": " + segmentText

            Rectangle {
                id: bubble

                objectName: segment.own ? "ownSegment" : "otherSegment"
                x: segment.own ? parent.width - width : 0
                width: Math.min(Math.max(measure.implicitWidth, speaker.implicitWidth) + 24,
                                parent.width * 0.8)
                height: speaker.height + words.height + 20
                radius: 8
                color: segment.own ? root.theme().branding.mainColor
                                   : root.theme().module.backgroundColor3

                Text {
                    id: speaker

                    x: 12
                    y: 8
                    width: parent.width - 24
                    elide: Text.ElideRight
                    textFormat: Text.PlainText
                    text: segment.speakerName
                    color: segment.own ? "#FFFFFF" : root.theme().module.headerTextColor
                    font.family: fontMedium.name
                    font.weight: Font.Medium
                    font.pixelSize: 12
                }
                // The words on one line, for the bubble's width.
                Text {
                    id: measure

                    visible: false
                    textFormat: Text.RichText
                    text: segment.segmentHtml
                    font: words.font
                }
                Text {
                    id: words

                    x: 12
                    anchors.top: speaker.bottom
                    anchors.topMargin: 4
                    width: parent.width - 24
                    wrapMode: Text.Wrap
                    textFormat: Text.RichText
                    text: segment.segmentHtml
                    color: segment.own ? "#FFFFFF" : root.theme().module.defaultTextColor
                    font.family: fontRegular.name
                    font.pixelSize: 14
                }
            }
        }
    }
    // An empty transcript waits for its first words.
    Text {
        objectName: "transcriptionWaiting"
        anchors.centerIn: parent
        visible: list.count === 0
        text: root.live ? qsTr("Waiting for the conversation...") : qsTr("No transcript")
        color: root.theme().module.headerTextColor
        font.family: fontRegular.name
        font.pixelSize: 14
    }
}
