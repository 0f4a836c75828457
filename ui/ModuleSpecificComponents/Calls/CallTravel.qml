// The window's font loaders (ids of the main window) exist at run time only, out of qmllint's
// sight.
// qmllint disable unqualified
import QtQuick
import Styles
import zov.utility
import ui.Components as Components
import ui.Effects as Effects

// A call's path through the exchange as a row of segments, one per step, each as wide as its
// share of the call's time (at least 72 pixels), with its icon, time and name; an end marker
// after the last one counts on while the call is live. The row scrolls and keeps its end in view;
// a side with steps out of view fades out and offers an arrow that pages towards them.
// Where it has less than its full height (the operator's selected call) each step puts its name
// beside a smaller icon, above the line, and its time below.
Item {
    id: root

    // The steps (the callTravel list of a call or a history row).
    required property var travel
    // The theme in force, read without qmllint knowing its members.
    function theme() { return CurrentStyle.object }
    // The steps' line and the end marker's ring: the style's own, or one that reads against
    // the surface the path lies on (the selected call's row).
    property color lineColor: theme().callTravel.lineColor
    readonly property int minimumWidth: 72
    readonly property int endMarkerWidth: 72
    // How far the sides with steps out of view fade out.
    readonly property int fadeWidth: 40
    readonly property bool compact: height > 0 && height < implicitHeight - 10
    // The step's waiting-time warnings (WarningLevel of zov.enums).
    readonly property int warningNone: 0
    readonly property int warningNotice: 1

    // The width of segment `row`, from the widths before it: a segment that would reach past the
    // bar's end is cut to the room left, but not below half its share.
    function segmentWidth(row) {
        const count = travel ? travel.count : 0
        if (count <= 1)
            return Math.max(steps.width, minimumWidth + endMarkerWidth)
        let start = 0
        let width = 0
        for (let i = 0; i <= row; ++i) {
            start += width
            const step = travel.qmlGetByIndex(i)
            const ratio = step && step.widthRatio > 0 ? step.widthRatio : 0
            width = steps.width * ratio
            if (start + width > steps.width)
                width = Math.max(steps.width - start, width / 2)
            width = Math.max(width, minimumWidth)
            if (i === count - 1 && width <= 100)
                width += endMarkerWidth
        }
        return width
    }

    function iconOf(step) {
        switch (step.type) {
        case "dremox_did":
            return step.callDirection === "IN" ? "call_received.svg" : "call_made.svg"
        case "PbxAppIvr":
            return step.appValue !== "" ? "dialpad.svg" : "vertical_split.svg"
        case "PbxAppUser":
        case "connected":
            return "person.svg"
        case "blindtransfer":
        case "attendedtransfer":
            return "call_forwarded.svg"
        case "return-blind-transfer":
            return "undo.svg"
        case "app-queue.queue":
            return "group.svg"
        case "disconnected":
            return "call_end.svg"
        }
        return ""
    }

    // Pages the row by most of its width towards its start (-1) or its end (1); the end, once
    // reached, is followed again.
    function page(direction) {
        const last = Math.max(0, steps.contentWidth - steps.width)
        const to = Math.max(0, Math.min(last, steps.contentX + direction * (steps.width - fadeWidth)))
        steps.followEnd = to >= last
        pager.to = to
        pager.restart()
    }

    objectName: "callTravel"
    implicitHeight: 110
    Accessible.role: Accessible.List
    Accessible.name: qsTr("Call travel")

    // Every step is made (a path has a handful), so the scroll range is the steps' own width,
    // not a list view's estimate from the steps made so far: that estimate left the end short
    // of the last step and the start of the first.
    Flickable {
        id: steps

        readonly property alias count: segments.count
        // The end stays in view as steps come and widths change, unless the user has scrolled
        // away from it.
        property bool followEnd: true

        objectName: "callTravelSteps"
        // Bound, not anchored: Qt 6.4 crashed when the anchors first sized the flickable while
        // the steps made with it already followed its width.
        width: root.width
        height: root.height
        contentWidth: row.width
        flickableDirection: Flickable.HorizontalFlick
        clip: true
        interactive: contentWidth > width
        boundsBehavior: Flickable.StopAtBounds
        onCountChanged: {
            followEnd = true
            toEnd.restart()
        }
        onWidthChanged: if (followEnd) toEnd.restart()
        onContentWidthChanged: if (followEnd) toEnd.restart()
        onMovementEnded: followEnd = contentX >= contentWidth - width - 1
        // Drawn through a mask that fades out the sides with steps beyond them.
        layer.enabled: interactive
        layer.effect: Effects.OpacityMask {
            opacityMaskSource: fade
        }

        NumberAnimation {
            id: pager

            target: steps
            property: "contentX"
            duration: 200
            easing.type: Easing.OutCubic
        }
        // Once the new widths are laid out.
        Timer {
            id: toEnd

            interval: 0
            onTriggered: steps.contentX = Math.max(0, steps.contentWidth - steps.width)
        }
        Row {
            id: row

            Repeater {
                id: segments

                model: root.travel

                delegate: Item {
                    id: segment

                    required property var listItem
                    required property int index
                    // A step the list has just dropped (and freed) reads as an empty one until its
                    // delegate goes; a function, so that no property holds the step itself.
                    function step() {
                        return listItem ? listItem : {
                            "type": "", "appValue": "", "callDirection": "", "displayName": "",
                            "displayTime": "", "displayEndTime": "", "warningLevel": 0,
                            "widthRatio": 0,
                            "roundLeftEdge": true, "roundRightEdge": true, "isHidden": false,
                            "isRunning": false }
                    }
                    readonly property bool isLast: index === steps.count - 1
                    // Where the line ends: before the end marker, or short of a rounded next
                    // segment.
                    readonly property int lineEnd: isLast ? width - root.endMarkerWidth
                                                   : step().roundRightEdge ? width - 10 : width

                    objectName: "callTravelStep_" + index
                    width: root.travel ? root.segmentWidth(index) : 0
                    height: steps.height
                    Accessible.role: Accessible.ListItem
                    Accessible.name: step().displayTime + " " + step().displayName

                    // The step's line; an end that is not rounded is squared by a cover.
                    Rectangle {
                        id: line

                        objectName: "callTravelLine"
                        x: 0
                        y: root.compact ? 27 : 46
                        width: Math.max(segment.lineEnd, 8)
                        height: 8
                        radius: 4
                        color: root.lineColor

                        Rectangle {
                            visible: !segment.step().roundLeftEdge
                            width: 4
                            height: parent.height
                            color: parent.color
                        }
                        Rectangle {
                            visible: !segment.step().roundRightEdge
                            anchors.right: parent.right
                            width: 4
                            height: parent.height
                            color: parent.color
                        }
                    }
                    Rectangle {
                        id: badge

                        x: 0
                        y: root.compact ? 0 : 8
                        width: root.compact ? 24 : 30
                        height: width
                        radius: width / 2
                        color: root.theme().callTravel.iconBackgroundColor

                        Components.SvgIcon {
                            anchors.centerIn: parent
                            iconSize: root.compact ? 14 : 18
                            source: root.iconOf(segment.step()) !== ""
                                    ? ZOVUtility.getImage(root.iconOf(segment.step())) : ""
                            color: root.theme().callTravel.iconColor
                        }
                        // The user or contact of the step is not among this program's contacts.
                        Rectangle {
                            objectName: "hiddenBadge"
                            visible: segment.step().isHidden
                            anchors.right: parent.right
                            anchors.bottom: parent.bottom
                            anchors.rightMargin: -4
                            anchors.bottomMargin: -4
                            width: 16
                            height: 16
                            radius: 8
                            color: root.theme().module.backgroundColor1

                            Components.SvgIcon {
                                anchors.centerIn: parent
                                iconSize: 12
                                source: ZOVUtility.getImage("lock.svg")
                                color: root.theme().callTravel.textColor
                            }
                        }
                    }
                    Components.SvgIcon {
                        id: warning

                        objectName: "waitWarning"
                        x: badge.width + 6
                        y: root.compact ? 3 : 13
                        iconSize: root.compact ? 18 : 20
                        source: segment.step().warningLevel !== root.warningNone
                                ? ZOVUtility.getImage("warning.svg") : ""
                        color: segment.step().warningLevel === root.warningNotice
                               ? root.theme().label.textWarningColor
                               : root.theme().basics.errorColor
                    }
                    Text {
                        id: time

                        x: 0
                        y: root.compact ? 36 : 60
                        width: Math.max(segment.lineEnd, root.minimumWidth) - 4
                        elide: Text.ElideRight
                        textFormat: Text.PlainText
                        text: segment.step().displayTime
                        color: root.theme().callTravel.textColor
                        font.family: fontMedium.name
                        font.weight: Font.Medium
                        font.pixelSize: 12
                    }
                    Text {
                        id: name

                        // Below the time, or beside the icon (and the warning) when compact.
                        readonly property real besideBadge:
                            badge.width + 4 + (warning.source !== "" ? warning.width + 2 : 0)

                        x: root.compact ? besideBadge : 0
                        y: root.compact ? badge.y + (badge.height - height) / 2
                                        : time.y + time.height + 2
                        width: root.compact ? Math.max(segment.lineEnd - x - 4, 0) : time.width
                        maximumLineCount: root.compact ? 1 : 2
                        // Names wrap between words; a number too long for its step is cut short
                        // with an ellipsis, not broken between its digits.
                        wrapMode: Text.WordWrap
                        elide: Text.ElideRight
                        textFormat: Text.PlainText
                        text: segment.step().displayName
                        color: root.theme().callTravel.textColor
                        font.family: fontRegular.name
                        font.pixelSize: 12

                        HoverHandler {
                            id: nameHover
                        }
                        Components.ToolTip {
                            visible: nameHover.hovered && name.truncated
                            text: segment.step().displayName
                        }
                    }
                    // After the last step: how long the call has lasted, and whether it goes on.
                    Item {
                        objectName: "callTravelEnd"
                        visible: segment.isLast
                        anchors.right: parent.right
                        width: root.endMarkerWidth
                        height: parent.height

                        Rectangle {
                            x: 0
                            y: root.compact ? 23 : 42
                            width: 16
                            height: 16
                            radius: 8
                            color: root.theme().module.backgroundColor1
                            border.width: 4
                            border.color: root.lineColor
                        }
                        Text {
                            objectName: "callTravelEndTime"
                            y: root.compact ? 36 : 60
                            width: parent.width
                            textFormat: Text.PlainText
                            text: segment.step().displayEndTime
                            color: root.theme().callTravel.textColor
                            font.family: fontMedium.name
                            font.weight: Font.Medium
                            font.pixelSize: 12
                        }
                        Text {
                            y: root.compact ? 4 : 76
                            width: parent.width
                            elide: Text.ElideRight
                            text: !segment.step().isRunning ? qsTr("Ended")
                                  : segment.step().callDirection === "IN" ? qsTr("You!")
                                  : qsTr("Now!")
                            color: root.theme().callTravel.textColor
                            font.family: fontRegular.name
                            font.pixelSize: 12
                        }
                    }
                }
            }
        }
    }

    // The mask: opaque over the row, clear at a side with steps beyond it (only its alpha counts).
    Item {
        id: fade

        width: steps.width
        height: steps.height
        visible: false
        layer.enabled: true

        Rectangle {
            x: 0
            width: root.fadeWidth
            height: parent.height
            visible: !steps.atXBeginning
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: "transparent" }
                GradientStop { position: 1; color: "black" }
            }
        }
        Rectangle {
            x: steps.atXBeginning ? 0 : root.fadeWidth
            width: parent.width - x - (steps.atXEnd ? 0 : root.fadeWidth)
            height: parent.height
            color: "black"
        }
        Rectangle {
            anchors.right: parent.right
            width: root.fadeWidth
            height: parent.height
            visible: !steps.atXEnd
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: "black" }
                GradientStop { position: 1; color: "transparent" }
            }
        }
    }
    // The arrows over the faded sides, level with the steps' icons.
    Repeater {
        model: [
            { "name": "callTravelBack", "icon": "chevron_left.svg", "direction": -1,
              "tip": qsTr("Earlier steps") },
            { "name": "callTravelForward", "icon": "chevron_right.svg", "direction": 1,
              "tip": qsTr("Later steps") }
        ]

        delegate: Components.RoundButton {
            required property var modelData

            objectName: modelData.name
            x: modelData.direction < 0 ? 0 : root.width - width
            y: root.compact ? 0 : 8
            size: root.compact ? 24 : 30
            visible: steps.interactive
                     && (modelData.direction < 0 ? !steps.atXBeginning : !steps.atXEnd)
            iconSource: ZOVUtility.getImage(modelData.icon)
            iconSize: root.compact ? 18 : 22
            iconNormalColor: root.theme().module.defaultIconColor
            iconPressedColor: root.theme().module.defaultIconColor
            backgroundNormalColor: root.theme().module.backgroundColor1
            backgroundPressedColor: root.theme().module.backgroundColor2
            tip: modelData.tip
            activeFocusOnTab: false
            onClicked: root.page(modelData.direction)
        }
    }
}
