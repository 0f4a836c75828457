import QtQuick
import Styles

// The bar above the dashboards: the search bar and the window buttons, side by side, or one
// above the other in the slim window.
Rectangle {
    id: root

    readonly property bool slim: ZOVApplication.settings.selectedUserLocal?.windowSlim === true
    readonly property bool animated: ZOVApplication.settings.selectedUserShared?.enableAnimations === true
    property alias searchBar: searchBar
    // Where the dashboard below splits its columns, in this bar's coordinates: the search bar
    // ends there, so that the bar and the columns share one border. Below 0 the normal width.
    property real columnBorder: -1

    color: CurrentStyle.object.branding.mainColor
    height: slim ? 80 : 50

    Behavior on height {
        enabled: root.animated
        NumberAnimation { duration: 250; easing.type: Easing.InOutQuad }
    }

    WindowButtons {
        x: root.slim ? 0 : searchBar.width
        width: root.width - x
        titleVisible: true
    }
    SearchBar {
        id: searchBar

        objectName: "searchBar"
        y: root.slim ? 30 : 0
        width: root.slim ? 360 : root.columnBorder >= 0 ? root.columnBorder : 361

        Behavior on y {
            enabled: root.animated
            NumberAnimation { duration: 250; easing.type: Easing.InOutQuad }
        }
    }
}
