import QtQuick
import zov.registry

// The main window's frame: its sizes, the normal, slim and operator modes, closing into the
// dock or tray, and the window state kept in the local preferences.
Window {
    id: root

    // Set before quitting or restarting so that closing is not turned into minimising.
    property bool forceClose: false
    // Logged in; the window state is saved only then.
    property bool isAuthorized: false
    // Closing for good: no more state saving, and the notification windows close too.
    property bool isClosing: false
    property bool isSearchBarActive: false
    readonly property int minimumSlimAppWidth: 416
    readonly property int minimumExpandedAppWidth: 944
    readonly property int minimumAppHeight: 754
    readonly property int maximumAppWidth: 16777215
    readonly property bool collapseAnimationRunning: collapseAnimation.running
    readonly property bool expandAnimationRunning: expandAnimation.running
    readonly property bool resizeAnimationRunning: collapseAnimationRunning || expandAnimationRunning
    readonly property bool isCollapsed: width === minimumSlimAppWidth && localUser?.windowSlim === true
    property rect beforeMaximizedGeometry: Qt.rect(0, 0, 952, 762)

    readonly property ZOVPrefUser sharedUser: ZOVApplication.settings.selectedUserShared
    readonly property ZOVPrefUser localUser: ZOVApplication.settings.selectedUserLocal
    property bool __followSlim: true

    signal expandingFinished
    signal collapsingFinished

    function collapse() {
        if (sharedUser?.enableAnimations) {
            minimumWidth = 0
            maximumWidth = maximumAppWidth
            collapseAnimation.restart()
        } else {
            width = minimumSlimAppWidth
            finishCollapse()
        }
    }

    function finishCollapse() {
        minimumWidth = minimumSlimAppWidth
        maximumWidth = minimumSlimAppWidth
        collapsingFinished()
    }

    function expand() {
        if (sharedUser?.enableAnimations) {
            minimumWidth = 0
            maximumWidth = maximumAppWidth
            expandAnimation.restart()
        } else {
            maximumWidth = maximumAppWidth
            width = minimumExpandedAppWidth
            finishExpand()
        }
    }

    function finishExpand() {
        minimumWidth = minimumExpandedAppWidth
        maximumWidth = maximumAppWidth
        expandingFinished()
    }

    function expandWithoutAnimation() {
        __followSlim = false
        maximumWidth = maximumAppWidth
        minimumWidth = minimumExpandedAppWidth
        width = minimumExpandedAppWidth
        localUser.windowSlim = false
        expandingFinished()
        __followSlim = true
    }

    function screenId(screen) {
        return screen.name + screen.model + screen.manufacturer + screen.serialNumber
    }

    // Whether the stored position lies on the screen, edges included.
    function checkScreenGeometry(screen) {
        const geometry = localUser?.windowGeometry
        return geometry.x >= screen.virtualX && geometry.x <= screen.virtualX + screen.width
               && geometry.y >= screen.virtualY && geometry.y <= screen.virtualY + screen.height
    }

    function saveWindowState() {
        if (!isAuthorized || isClosing)
            return
        localUser.windowScreenId = screenId(screen)
        localUser.windowVisibility = visibility
        localUser.windowGeometry = Qt.rect(x, y, Math.max(width, minimumExpandedAppWidth),
                                           Math.max(height, minimumAppHeight))
    }

    function loadWindowState() {
        const slim = localUser?.windowSlim
        if (slim) {
            minimumWidth = minimumSlimAppWidth
            maximumWidth = minimumSlimAppWidth
        } else {
            minimumWidth = minimumExpandedAppWidth
            maximumWidth = maximumAppWidth
        }
        let target = screen
        const storedId = localUser?.windowScreenId
        if (storedId !== "") {
            target = null
            const screens = Qt.application.screens
            for (let i = 0; i < screens.length && !target; ++i) {
                if (screenId(screens[i]) === storedId)
                    target = screens[i]
            }
            if (!target)
                return
            screen = target
        }
        if (!checkScreenGeometry(target))
            return
        const geometry = localUser?.windowGeometry
        if (geometry.x !== -1 && geometry.y !== -1) {
            x = geometry.x
            y = geometry.y
            width = Math.min(Math.max(geometry.width, minimumWidth), maximumWidth)
            height = geometry.height
        }
        visibility = localUser?.windowVisibility
        if (sharedUser?.stayOnTop)
            flags |= Qt.WindowStaysOnTopHint
    }

    function enableFullscreen() {
        beforeMaximizedGeometry = Qt.rect(x, y, width, height)
        minimumWidth = 1920
        minimumHeight = 1080
        maximumWidth = maximumAppWidth
        showMaximized()
    }

    function disableFullscreen() {
        minimumWidth = minimumExpandedAppWidth
        minimumHeight = minimumAppHeight
        showNormal()
        x = beforeMaximizedGeometry.x
        y = beforeMaximizedGeometry.y
        width = beforeMaximizedGeometry.width
        height = beforeMaximizedGeometry.height
        maximumWidth = Qt.binding(() => localUser?.windowSlim && !resizeAnimationRunning
                                         ? minimumSlimAppWidth : maximumAppWidth)
    }

    width: 952
    height: 762
    minimumHeight: minimumAppHeight
    flags: Qt.Window | Qt.WindowSystemMenuHint | Qt.WindowTitleHint | Qt.WindowCloseButtonHint
           | Qt.CustomizeWindowHint | Qt.WindowMinimizeButtonHint | Qt.WindowMaximizeButtonHint
    title: PRODUCT_NAME
    color: "transparent"
    visible: true

    Component.onCompleted: {
        minimumWidth = minimumExpandedAppWidth
        maximumWidth = maximumAppWidth
        beforeMaximizedGeometry = Qt.rect(x, y, 952, 762)
    }
    onClosing: close => {
        if (sharedUser?.appMinimizeOnClose && !forceClose) {
            close.accepted = false
            showMinimized()
        } else {
            isClosing = true
        }
    }
    onXChanged: saveWindowState()
    onYChanged: saveWindowState()
    onWidthChanged: saveWindowState()
    onHeightChanged: saveWindowState()
    onVisibilityChanged: saveWindowState()
    onScreenChanged: saveWindowState()

    Connections {
        target: root.localUser
        enabled: root.__followSlim

        function onWindowSlimChanged() {
            if (!root.localUser?.windowSlim)
                root.expand()
        }
    }
    NumberAnimation {
        id: collapseAnimation

        target: root
        property: "width"
        to: root.minimumSlimAppWidth
        duration: 350
        easing.type: Easing.OutQuad
        onFinished: root.finishCollapse()
    }
    NumberAnimation {
        id: expandAnimation

        target: root
        property: "width"
        to: root.minimumExpandedAppWidth
        duration: 350
        easing.type: Easing.OutQuad
        onFinished: root.finishExpand()
    }
}
