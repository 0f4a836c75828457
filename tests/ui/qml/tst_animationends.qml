import QtQuick
import QtTest
import "qrc:/ui/Components" as Components

// A list releases its delegate at once but deletes it later: an animation of the delegate that
// ends in between must not run script in the released context.
Item {
    id: page

    width: 400
    height: 300

    ListModel {
        id: rows

        ListElement { name: "one" }
    }
    ListView {
        id: list

        width: 200
        height: 200
        model: rows
        delegate: Item {
            id: row

            required property int index

            width: 200
            height: 40

            Rectangle {
                id: box

                width: 200
                height: 40
                color: "steelblue"
            }
            Components.DragDelegate {
                objectName: "dragArea"
                anchors.fill: parent
                target: box
                globalRoot: page
            }
            Components.AnimatedStackLayout {
                objectName: "pages"
                anchors.fill: parent
                animationEnabled: true

                Item {}
                Item {}
            }
        }
    }

    TestCase {
        name: "AnimationEnds"
        when: windowShown

        function init() {
            failOnWarning(/invalid context/)
            rows.clear()
            rows.append({ name: "one" })
            waitForRendering(list)
        }

        // The animation's end passes while nothing runs; the next tick then comes before the
        // released row is deleted, as on a busy machine.
        function stall(ms) {
            const until = Date.now() + ms
            while (Date.now() < until) {}
            wait(50)
        }

        function rowItem() {
            return list.itemAtIndex(0)
        }

        function findChildNamed(item, name) {
            for (let i = 0; i < item.children.length; ++i) {
                if (item.children[i].objectName === name)
                    return item.children[i]
            }
            return null
        }

        function dragAndRelease(area) {
            mousePress(area, 20, 20)
            for (let step = 1; step <= 6; ++step)
                mouseMove(area, 20 + 10 * step, 20 + 10 * step)
            verify(area.drag.active)
            compare(area.target.parent, page)
            mouseRelease(area, 80, 80)
        }

        function test_dragReturnsHome() {
            const area = findChildNamed(rowItem(), "dragArea")
            verify(area)
            dragAndRelease(area)
            tryCompare(area.target, "parent", area)
            compare(area.target.x, 0)
            compare(area.target.y, 0)
        }

        function test_dragReturnsAfterRelease() {
            const area = findChildNamed(rowItem(), "dragArea")
            verify(area)
            dragAndRelease(area)
            // The return animation runs; the row goes before it ends.
            wait(20)
            rows.remove(0)
            list.forceLayout()
            stall(200)
        }

        function test_pageFadesAfterRelease() {
            const pages = findChildNamed(rowItem(), "pages")
            verify(pages)
            pages.currentIndex = 1
            wait(20)
            rows.remove(0)
            list.forceLayout()
            stall(300)
        }
    }
}
