// The window's shared objects (ids of the main window) exist at run time only, out of
// qmllint's sight.
// qmllint disable unqualified
import QtQuick
import QtQuick.Controls as QQC
import Styles
import ui.Components as Components

// A paged list of the mailbox with day headings, the bar back to the top and the footer that
// says whether more rows are coming; reaching its end asks for the next page.
ListView {
    id: root

    // The service's total for the list as shown.
    property int allRowsCount: 0
    function theme() { return CurrentStyle.object }

    signal endReached

    clip: true
    activeFocusOnTab: true
    keyNavigationEnabled: true
    highlightMoveDuration: 0
    boundsBehavior: Flickable.StopAtBounds
    headerPositioning: ListView.OverlayHeader
    header: Components.MoveTopButton {}
    section.property: "listItem.sectionName"
    section.delegate: Item {
        id: heading

        required property string section

        width: ListView.view ? ListView.view.width : 0
        height: 44

        Components.Label {
            anchors.left: parent.left
            anchors.leftMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            text: heading.section
            font.pixelSize: 13
        }
        Components.HorizontalLine {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
        }
    }
    footer: Components.Label {
        objectName: "listFooter"
        width: ListView.view ? ListView.view.width : 0
        height: 48
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        text: root.count < root.allRowsCount ? qsTr("Loading...") : qsTr("No more data")
    }
    QQC.ScrollIndicator.vertical: Components.ScrollIndicator {}
    onAtYEndChanged: if (atYEnd) endReached()
}
