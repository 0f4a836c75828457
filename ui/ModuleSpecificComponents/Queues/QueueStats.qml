// The window's shared objects (ids of the main window) and the application's context
// properties exist at run time only, out of qmllint's sight.
// qmllint disable unqualified
import QtQuick
import QtQuick.Layouts
import Styles
import ui.Components as Components

// The statistics of a queue in five gauges: callers, active agents, the average and longest
// waits against the service-level time, answered calls and the service level.
RowLayout {
    id: root

    property var queue: null
    function theme() { return CurrentStyle.object }
    function ratio(part, whole) { return whole > 0 ? Math.min(1, part / whole) : 0 }
    function secs(value) { return queue ? Format.secs(value) : "00:00" }

    readonly property string serviceLevelText: !queue ? "-%"
        : queue.serviceLevel === 0 && queue.total === 0 ? "-%"
        : Math.floor(queue.serviceLevel * 100) + "%"

    spacing: 8
    Accessible.role: Accessible.Grouping
    Accessible.name: qsTr("Queue Statistics")

    component Gauge: ColumnLayout {
        id: gauge

        property string title: ""
        property string valueText: ""
        property real value: 0
        property real innerValue: -1
        readonly property alias figures: figures
        readonly property alias caption: caption

        // The gauges share the width alike, whatever their titles, and line up at the top; the
        // titles wrap between words and a ring wider than its share shrinks to it.
        Layout.fillWidth: true
        Layout.preferredWidth: 1
        Layout.alignment: Qt.AlignTop
        spacing: 4
        Accessible.role: Accessible.StaticText
        Accessible.name: title + ": " + valueText

        Item {
            id: dial

            // The dial keeps its height in the layout: a size that follows the width would
            // have the layout lag behind it.
            readonly property real fit: Math.min(1, width / ring.width)

            Layout.fillWidth: true
            Layout.preferredHeight: ring.height

            Item {
                anchors.centerIn: parent
                width: ring.width
                height: ring.height
                scale: dial.fit

                Components.CircleStat {
                    id: ring

                    diameter: 64
                    innerLineWidth: 4
                    outterLineWidth: 6
                    value: gauge.value
                }
                // Inside the outer ring with room for two lines of figures.
                Components.CircleStat {
                    anchors.centerIn: parent
                    visible: gauge.innerValue >= 0
                    diameter: 48
                    innerLineWidth: 3
                    outterLineWidth: 4
                    value: Math.max(0, gauge.innerValue)
                    outterColor: root.theme().circleStat.progressWarningColor
                }
            }
            // Outside the shrinking rings: the figures keep their size.
            Text {
                id: figures

                anchors.centerIn: parent
                horizontalAlignment: Text.AlignHCenter
                textFormat: Text.PlainText
                text: gauge.valueText
                lineHeight: 0.9
                color: root.theme().module.defaultTextColor
                font.family: fontMedium.name
                font.pixelSize: gauge.innerValue >= 0 ? root.theme().smallTextPixelSize : 13
            }
        }
        Text {
            id: caption

            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            textFormat: Text.PlainText
            text: gauge.title
            color: root.theme().module.headerTextColor
            font.family: fontRegular.name
            font.pixelSize: root.theme().smallTextPixelSize
        }
    }

    Gauge {
        objectName: "callersGauge"
        title: qsTr("Callers")
        valueText: root.queue ? root.queue.callers.count : "0"
        value: root.queue ? root.ratio(root.queue.callers.count,
                                       root.queue.maxLen > 0 ? root.queue.maxLen : 100) : 0
    }
    Gauge {
        objectName: "agentsGauge"
        title: qsTr("Active Agents")
        valueText: root.queue && root.queue.memberTotal > 0
                   ? root.queue.memberAvailable + "/" + root.queue.memberTotal : "0/0"
        value: root.queue ? root.ratio(root.queue.memberAvailable, root.queue.memberTotal) : 0
    }
    Gauge {
        objectName: "waitGauge"
        // The two titles a line each, in a wider cell.
        Layout.preferredWidth: 1.5
        title: qsTr("Average wait time") + " /\n" + qsTr("Longest wait time")
        valueText: root.secs(root.queue ? root.queue.waitAvg : 0) + "\n"
                   + root.secs(root.queue ? root.queue.waitLongest : 0)
        value: root.queue ? root.ratio(root.queue.waitAvg, root.queue.serviceLevelTime) : 0
        innerValue: root.queue ? root.ratio(root.queue.waitLongest, root.queue.serviceLevelTime) : 0
    }
    Gauge {
        objectName: "answeredGauge"
        title: qsTr("Answered calls")
        valueText: root.queue && root.queue.total > 0
                   ? root.queue.completed + "/" + root.queue.total : "0/0"
        value: root.queue ? root.ratio(root.queue.completed, root.queue.total) : 0
    }
    Gauge {
        objectName: "serviceLevelGauge"
        // The bracket is one word: a line never breaks inside it.
        title: qsTr("Service level") + " (<\u00A0" + (root.queue ? root.queue.serviceLevelTime : 0) + "s)"
        valueText: root.serviceLevelText
        value: root.queue ? Math.min(1, root.queue.serviceLevel) : 0
    }
}
