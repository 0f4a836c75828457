import QtQuick
import QtTest
import Styles
import ui.ModuleSpecificComponents.Queues as Queues
import "Contrast.js" as Contrast

// The queue statistics at the widths the queue details pane and the operator view give them in
// the smallest window: figures no smaller than the style's smallest text, and captions that break
// only between words outside brackets.
Item {
    id: page

    width: 600
    height: 300

    QtObject {
        id: fakeQueue

        property var callers: ({ count: 2 })
        property int maxLen: 0
        property int memberTotal: 2
        property int memberAvailable: 1
        property int waitAvg: 34
        property int waitLongest: 95
        property int serviceLevelTime: 60
        property int total: 48
        property int completed: 41
        property real serviceLevel: 0.82
    }
    // Every ring half full.
    QtObject {
        id: halfQueue

        property var callers: ({ count: 50 })
        property int maxLen: 100
        property int memberTotal: 2
        property int memberAvailable: 1
        property int waitAvg: 30
        property int waitLongest: 30
        property int serviceLevelTime: 60
        property int total: 2
        property int completed: 1
        property real serviceLevel: 0.5
    }
    Component {
        id: statsComponent

        Queues.QueueStats { queue: fakeQueue }
    }
    TextMetrics { id: metrics }

    TestCase {
        name: "QueueStats"
        when: windowShown

        readonly property var gauges: ["callersGauge", "agentsGauge", "waitGauge", "answeredGauge",
                                       "serviceLevelGauge"]

        function gauge(stats, name) {
            for (let i = 0; i < stats.children.length; ++i) {
                if (stats.children[i].objectName === name)
                    return stats.children[i]
            }
            return null
        }

        function init() {
            CurrentStyle.type = CurrentStyle.Light
        }

        function test_figuresAndCaptions_data() {
            return [
                { tag: "queue details pane", width: 490 },
                { tag: "operator view", width: 410 }
            ]
        }

        function test_figuresAndCaptions(data) {
            const stats = createTemporaryObject(statsComponent, page, { width: data.width })
            waitForRendering(stats)
            const smallest = CurrentStyle.object.smallTextPixelSize
            verify(smallest >= 11)
            for (const name of gauges) {
                const item = gauge(stats, name)
                verify(item, name)
                // The figures are drawn at their own size: no shrinking ring scales them.
                const figures = item.figures
                verify(figures.font.pixelSize >= smallest, name + " figures " + figures.font.pixelSize + " px")
                const drawn = figures.mapToItem(page, 0, 0, figures.width, figures.height)
                fuzzyCompare(drawn.height, figures.height, 0.5, name)
                // A bracket is one word; the caption is wide enough for it.
                const caption = item.caption
                verify(caption.font.pixelSize >= smallest, name)
                const brackets = caption.text.match(/\([^)]*\)/g) || []
                for (const bracket of brackets) {
                    verify(bracket.indexOf(" ") < 0, name + ": a line may break inside " + bracket)
                    metrics.font = caption.font
                    metrics.text = bracket
                    verify(metrics.advanceWidth <= caption.width, name + ": " + bracket + " is wider than "
                           + caption.width)
                }
            }
            // The average and longest waits: each title a line, the two figures inside the inner ring.
            const wait = gauge(stats, "waitGauge")
            compare(wait.caption.lineCount, 2)
            compare(wait.figures.lineCount, 2)
            verify(Math.hypot(wait.figures.contentWidth, wait.figures.contentHeight) <= 48 - 4,
                   wait.figures.contentWidth + " x " + wait.figures.contentHeight)
            compare(gauge(stats, "serviceLevelGauge").caption.text, "Service level (<\u00A060s)")
        }

        // The rings the statistics show, outer and inner.
        function shownRings(item) {
            const rings = []
            const walk = item => {
                if (item.innerColor !== undefined && item.visible)
                    rings.push(item)
                for (let i = 0; i < item.children.length; ++i)
                    walk(item.children[i])
            }
            walk(item)
            return rings
        }

        // Every ring, in the colours it paints: its empty track shows on the pane at 3:1 in both
        // styles, so that a ring's share can be judged.
        function test_emptyTrackShows_data() {
            return [{ tag: "light", theme: CurrentStyle.Light }, { tag: "dark", theme: CurrentStyle.Dark }]
        }

        function test_emptyTrackShows(data) {
            CurrentStyle.type = data.theme
            const stats = createTemporaryObject(statsComponent, page, { width: 490 })
            const pane = Qt.color(String(CurrentStyle.object.module.backgroundColor1))
            const rings = shownRings(stats)
            verify(rings.length >= gauges.length, rings.length + " rings")
            for (const ring of rings) {
                const ratio = Contrast.ratio(Contrast.over(ring.innerColor, pane), pane)
                verify(ratio >= 3, ring.innerColor + " on " + pane + ": " + ratio.toFixed(2) + ":1")
            }
        }

        // Every ring half full, as drawn: its arc (at three o'clock) stands apart from its empty
        // track (at nine) by lightness, 3:1, in both styles; the red of the longest wait had the
        // track's lightness.
        function test_arcStandsApart_data() {
            return [{ tag: "light", theme: CurrentStyle.Light }, { tag: "dark", theme: CurrentStyle.Dark }]
        }

        function test_arcStandsApart(data) {
            CurrentStyle.type = data.theme
            const stats = createTemporaryObject(statsComponent, page, { width: 490, queue: halfQueue })
            waitForRendering(stats)
            const image = grabImage(page)
            const rings = shownRings(stats)
            verify(rings.length >= gauges.length, rings.length + " rings")
            for (const ring of rings) {
                const radius = Math.floor(ring.diameter / 2)
                const pixel = (dx) => {
                    const at = ring.mapToItem(page, Math.floor(ring.width / 2) + dx, Math.floor(ring.height / 2))
                    return image.pixel(Math.floor(at.x), Math.floor(at.y))
                }
                const arc = pixel(radius), track = pixel(-radius - 1)
                const ratio = Contrast.ratio(arc, track)
                verify(ratio >= 3, ring.parent.parent.parent.objectName + ": " + arc + " on " + track
                       + ": " + ratio.toFixed(2) + ":1")
            }
        }
    }
}
