import QtQuick
import QtQuick.Controls as QQC
import Styles

// A thin bar that shows while the view scrolls and fades out shortly after.
QQC.ScrollIndicator {
    id: root

    contentItem: Rectangle {
        implicitWidth: 2
        implicitHeight: 2
        color: CurrentStyle.object.scrollIndicator.backgroundColor
        visible: root.size < 1.0
        opacity: 0.0

        states: State {
            name: "active"
            when: root.active
            PropertyChanges { target: root.contentItem; opacity: 0.75 }
        }
        transitions: Transition {
            from: "active"
            SequentialAnimation {
                PauseAnimation { duration: 450 }
                NumberAnimation { target: root.contentItem; property: "opacity"; to: 0.0; duration: 200 }
            }
        }
    }
}
