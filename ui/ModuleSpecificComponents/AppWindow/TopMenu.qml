import QtQuick
import Styles

// The bar above the dashboards: the search bar and the window buttons, side by side, or one
// above the other in the slim window.
Rectangle {
    id: root

    readonly property bool slim: ZOVApplication.settings.selectedUserLocal?.windowSlim === true
    readonly property bool animated: ZOVApplication.settings.selectedUserShared?.enableAnimations === true
    property alias searchBar: searchBar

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

        y: root.slim ? 30 : 0
        width: root.slim ? 360 : 361

        Behavior on y {
            enabled: root.animated
            NumberAnimation { duration: 250; easing.type: Easing.InOutQuad }
        }
    }
}
