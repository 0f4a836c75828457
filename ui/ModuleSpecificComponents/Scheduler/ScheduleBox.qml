// The window's font loaders exist at run time only, out of qmllint's sight.
// qmllint disable unqualified
import QtQuick
import Styles
import ui.Components as Components

// One entry in its day column of the week view: from its start to its end within the day, as
// wide as the day layout lets it be, in its colour with its icon and name.
Rectangle {
    id: root

    required property var schedule
    required property date dayStart
    required property date dayEnd
    required property real dayWidth
    required property int rowHeight
    required property int iconWidth
    // When the week is read again, the old entries go before their boxes do: a box whose entry
    // is gone shows an empty one until the box goes too.
    readonly property var noEntry: ({
        "start": new Date(0), "end": new Date(0), "column": 0, "columns": 1,
        "conditionType": "", "priority": 0, "color": null, "icon": null, "profile": null,
        "displayName": "", "isRepeatable": false
    })

    readonly property date start: entry().start
    readonly property date end: entry().end
    // Moments compared as milliseconds: the date properties do not compare as numbers.
    readonly property real startMs: start.getTime()
    readonly property real endMs: end.getTime()
    readonly property real dayStartMs: dayStart.getTime()
    readonly property real dayEndMs: dayEnd.getTime()
    readonly property bool startsToday: startMs >= dayStartMs && startMs <= dayEndMs
    readonly property bool endsToday: endMs >= dayStartMs && endMs <= dayEndMs
    readonly property int startRow: startsToday || (endsToday && startMs > dayStartMs)
                                    ? start.getHours() : 0
    readonly property int endRow: endsToday ? end.getHours() : 23
    readonly property real boxTop: Math.round(startRow * rowHeight
                                           + (startsToday ? start.getMinutes() / 60 * rowHeight : 0))
    readonly property real boxBottom: endMs >= dayEndMs ? 24 * rowHeight
                                                        : Math.round(endRow * rowHeight
                                                                     + end.getMinutes() / 60 * rowHeight)
    readonly property bool alone: entry().columns <= 1 || entry().column === 0

    signal clicked

    function entry() { return schedule ? schedule : noEntry }
    // The theme in force, read without qmllint knowing its members.
    function theme() { return CurrentStyle.object }

    // An entry without a title of its own is named by its profile, or as untitled: a box is
    // never a bare block of colour.
    readonly property string label: entry().displayName !== "" ? entry().displayName
                                  : entry().profile && entry().profile.name !== "" ? entry().profile.name
                                  : schedule ? qsTr("Untitled") : ""

    // The entry's colour, drawn a little translucent over the week (whole under the mouse), and
    // the text colour that reads on it as it shows there: black or white, whichever stands
    // further from it (WCAG relative luminance). One of the two reads at 4.5:1 or more on any
    // colour; a near-black one did not on the mid tones.
    readonly property color fill: entry().color && entry().color.hex !== "" ? entry().color.hex : "#FF0000"
    readonly property real fillOpacity: area.containsMouse || activeFocus ? 1 : 0.9
    readonly property color shownFill: {
        const pane = theme().module.backgroundColor1
        const mix = (a, b) => a * fillOpacity + b * (1 - fillOpacity)
        return Qt.rgba(mix(fill.r, pane.r), mix(fill.g, pane.g), mix(fill.b, pane.b), 1)
    }
    readonly property color ink: {
        const linear = v => v <= 0.03928 ? v / 12.92 : Math.pow((v + 0.055) / 1.055, 2.4)
        const luminance = 0.2126 * linear(shownFill.r) + 0.7152 * linear(shownFill.g)
                          + 0.0722 * linear(shownFill.b)
        // Where black and white stand equally far: (L + 0.05) / 0.05 = 1.05 / (L + 0.05).
        return luminance > 0.179 ? "#000000" : "#FFFFFF"
    }

    x: entry().column === 0 ? 0
                            : dayWidth - 10 - width
                              - (entry().columns - entry().column - 1) * iconWidth
    y: boxTop
    width: alone ? dayWidth - 10 : Math.round((dayWidth - 10) / entry().columns) + 10
    height: Math.max(4, boxBottom - boxTop)
    // Temporary entries lie on top; otherwise lower priorities and entries further left.
    z: entry().conditionType === "temp" ? 1e11
                                        : -entry().priority * dayWidth * 100 + (dayWidth - x)
    radius: 3
    // Only the fill is translucent: the name over it is drawn whole.
    color: Qt.rgba(fill.r, fill.g, fill.b, fillOpacity)
    border.width: 1
    border.color: "#FFFFFF"
    Accessible.role: Accessible.Button
    Accessible.name: label + ", " + Qt.formatTime(start, "hh:mm") + " - "
                     + Qt.formatTime(end, "hh:mm")
    Accessible.focusable: true
    Accessible.onPressAction: root.clicked()
    activeFocusOnTab: true
    Keys.onSpacePressed: event => { if (!event.isAutoRepeat) root.clicked() }
    Keys.onReturnPressed: event => { if (!event.isAutoRepeat) root.clicked() }
    Keys.onEnterPressed: event => { if (!event.isAutoRepeat) root.clicked() }

    // The icon at the top left, the repeat mark at the top right, and the name in between,
    // running on over the box's further lines, broken between words only: elided only where the
    // box ends. When the name's first word does not fit between the two, the name starts on the
    // line below them. A word wider than its line makes the name one line cut short.
    Item {
        anchors.fill: parent
        anchors.margins: 3
        clip: true

        Image {
            id: icon

            width: 16
            height: 16
            visible: root.width >= 16 && root.height >= 16 && source != ""
            source: root.entry().icon ? root.entry().icon.cacheUrl : ""
            sourceSize.width: 16
            sourceSize.height: 16
        }
        Text {
            id: repeatMark

            anchors.right: parent.right
            visible: root.entry().isRepeatable
            text: "↻"
            color: root.ink
            font.pixelSize: 11
        }
        Text {
            id: name

            readonly property real leftRoom: icon.visible ? icon.width + 3 : 0
            readonly property real rightRoom: repeatMark.visible ? repeatMark.width + 3 : 0
            readonly property real lineStep: nameMetrics.height
            readonly property bool below: (leftRoom > 0 || rightRoom > 0)
                                          && firstWord.advanceWidth > width - leftRoom - rightRoom
                                          && height >= 2 * lineStep + 2
            readonly property real textTop: below ? Math.max(lineStep, icon.visible ? icon.height : 0) : 0
            readonly property real firstLineWidth: below ? width : width - leftRoom - rightRoom
            // Every word fits the line it would stand on.
            readonly property bool wordsFit: {
                const words = root.label.split(" ").filter(word => word !== "")
                return words.every((word, index) => nameMetrics.advanceWidth(word)
                                                    <= (index === 0 ? firstLineWidth : width))
            }

            objectName: "scheduleName"
            anchors.fill: parent
            visible: wordsFit && (firstLineWidth > 12 || below)
            wrapMode: Text.WordWrap
            maximumLineCount: Math.max(1, Math.floor((height - textTop) / lineStep))
            elide: Text.ElideRight
            textFormat: Text.PlainText
            text: root.label
            color: root.ink
            font.family: fontRegular.name
            font.pixelSize: 11
            onLineLaidOut: line => {
                if (below) {
                    line.y += textTop
                } else if (line.number === 0) {
                    line.x += leftRoom
                    line.width -= leftRoom + rightRoom
                }
            }

            FontMetrics {
                id: nameMetrics

                font: name.font
            }
            TextMetrics {
                id: firstWord

                font: name.font
                text: name.text.split(" ")[0]
            }
        }
        // The name as one line, cut short, where a word of it is wider than its line.
        Text {
            objectName: "scheduleShortName"
            x: name.below ? 0 : name.leftRoom
            y: name.textTop
            width: name.firstLineWidth
            visible: !name.wordsFit && width > 12
            elide: Text.ElideRight
            textFormat: Text.PlainText
            text: root.label
            color: root.ink
            font: name.font
        }
    }
    MouseArea {
        id: area

        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: root.clicked()
    }
    Components.FocusFrame {
        controlRadius: root.radius
    }
    Components.ToolTip {
        visible: area.containsMouse && root.label !== ""
        text: root.label
    }
}
