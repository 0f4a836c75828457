import QtQuick
import Styles
import zov.enums
import zov.utility
import ui.Components as Components
import "../../Diagnostics.js" as Diagnostics
import "PhoneNumber.js" as PhoneNumber

// The search field of the top bar. It filters the lists through the models' search text, and a
// typed phone number can be called or transferred to.
Rectangle {
    id: root

    readonly property QtObject style: CurrentStyle.object.mainSearchBar
    readonly property var models: ZOVApplication.models
    readonly property var localUser: ZOVApplication.settings.selectedUserLocal
    readonly property string number: PhoneNumber.callableNumber(field.text)
    readonly property bool transferPossible: {
        const call = models.selectedCall
        return number !== "" && call !== null && call.activeChannel !== null
               && call.activeChannel.status === ChannelStatus.Up
    }
    property alias searchButton: searchButton
    property alias field: field

    function activate() {
        field.forceActiveFocus()
    }

    function transfer() {
        if (field.text === "")
            return
        const number = PhoneNumber.sanitize(field.text)
        models.selectedContact = null
        models.contactDragTarget = null
        globalSignals.transferRequest(number, false)
        models.searchText = ""
    }

    height: 50
    color: style.backgroundColor

    Connections {
        target: globalSignals

        function onActivateSearchBar() {
            root.activate()
        }
        function onRequestSearchBarClear() {
            root.models.searchText = ""
        }
    }
    Components.AppShortcut {
        shortcutId: "searchFieldActivate"
        enabled: !window.hotkeyCapturing
        onActivated: root.activate()
    }
    Components.AppShortcut {
        shortcutId: "directTransfer"
        enabled: !window.hotkeyCapturing
        onActivated: globalSignals.startBlindTransfer()
    }
    Components.AppShortcut {
        shortcutId: "attendedTransfer"
        enabled: !window.hotkeyCapturing
        onActivated: globalSignals.startAttendantTransfer()
    }
    Components.AppShortcut {
        shortcutId: "transferToSelectedContact"
        enabled: !window.hotkeyCapturing
        onActivated: globalSignals.waitOnUser()
    }

    Row {
        anchors.fill: parent

        Components.ToolButton {
            id: searchButton

            objectName: "searchButton"
            width: 50
            height: 50
            style: root.style.button2
            iconSize: 22
            iconSource: ZOVUtility.getImage(field.text !== "" ? "close.svg" : "search.svg")
            Accessible.name: field.text !== "" ? qsTr("Clear search") : qsTr("Search")
            iconNormalColor: root.style.textColor
            onClicked: {
                if (field.text !== "")
                    root.models.searchText = ""
                root.activate()
            }
        }
        Components.LineEdit {
            id: field

            objectName: "searchField"
            width: parent.width - searchButton.width - buttons.width - 8
            height: parent.height
            bottomLineVisible: false
            style: QtObject {
                readonly property color backgroundColor: "transparent"
                readonly property color textColor: root.style.textColor
                readonly property color disabledTextColor: root.style.textColor
                readonly property color placeholderTextColor: Qt.rgba(root.style.textColor.r,
                                                                     root.style.textColor.g,
                                                                     root.style.textColor.b, 0.55)
                readonly property color headlightLineActiveColor: "transparent"
                readonly property color headlightLineNormalColor: "transparent"
            }
            placeholderText: qsTr("Search / Call")
            Accessible.searchEdit: true
            text: root.models.searchText
            onTextEdited: root.models.searchText = text
            onActiveFocusChanged: window.isSearchBarActive = activeFocus
            // While there is a search, Tab and Shift+Tab step through its results; an empty
            // field lets them move the focus on, so the field is no trap.
            Keys.onTabPressed: event => {
                event.accepted = text !== ""
                if (event.accepted)
                    globalSignals.tabPressed()
            }
            Keys.onBacktabPressed: event => {
                event.accepted = text !== ""
                if (event.accepted)
                    globalSignals.backtabPressed()
            }
            Keys.onReturnPressed: accept()
            Keys.onEnterPressed: accept()

            function accept() {
                if (root.number !== "") {
                    ZOVApplication.modules.calls.call(root.number)
                    root.models.searchText = ""
                } else {
                    globalSignals.searchbarAccepted()
                }
            }
        }
        Row {
            id: buttons

            anchors.verticalCenter: parent.verticalCenter
            spacing: 2

            Components.RoundButton {
                objectName: "callButton"
                anchors.verticalCenter: parent.verticalCenter
                size: 30
                iconSize: 18
                visible: root.number !== "" && !root.transferPossible
                iconSource: ZOVUtility.getImage("call.svg")
                Accessible.name: qsTr("Call %1").arg(field.text)
                onClicked: {
                    ZOVApplication.modules.calls.call(field.text, null)
                    root.models.searchText = ""
                    Diagnostics.sendDiagnosticsText("searchBar_callButton")
                }
            }
            Components.RoundButton {
                objectName: "transferButton"
                anchors.verticalCenter: parent.verticalCenter
                size: 30
                iconSize: 18
                visible: root.transferPossible
                iconSource: ZOVUtility.getImage("call_forwarded.svg")
                Accessible.name: qsTr("Transfer to %1").arg(field.text)
                onClicked: {
                    root.transfer()
                    Diagnostics.sendDiagnosticsText("searchBar_transferButton")
                }
            }
            Components.ToolButton {
                id: callSettingsButton

                property bool menuWasOpen: false

                objectName: "callSettingsButton"
                width: 40
                height: 50
                style: root.style.button2
                iconSize: 22
                iconSource: ZOVUtility.getImage("call_settings.svg")
                iconNormalColor: root.style.textColor
                tip: qsTr("Call Settings")
                onPressed: menuWasOpen = appMenu.visible
                onClicked: {
                    if (menuWasOpen)
                        appMenu.close()
                    else
                        appMenu.open()
                    Diagnostics.sendDiagnosticsText("searchBar_callSettings")
                }
            }
            Components.ToolButton {
                objectName: "slimButton"
                width: 40
                height: 50
                style: root.style.button2
                iconSize: 22
                visible: window.visibility !== Window.Maximized
                         && window.visibility !== Window.FullScreen
                         && !ZOVApplication.settings.selectedUserShared?.fullscreenMode
                iconSource: ZOVUtility.getImage(root.localUser?.windowSlim ? "window_expand.svg"
                                                                          : "window_collapse.svg")
                Accessible.name: root.localUser?.windowSlim ? qsTr("Widen the window")
                                                            : qsTr("Slim the window")
                iconNormalColor: root.style.textColor
                onClicked: {
                    root.localUser.windowSlim = !root.localUser?.windowSlim
                    Diagnostics.sendDiagnosticsText("searchBar_expandcollapse")
                }
            }
        }
    }
    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: root.style.bottomLineColor
    }
    AppMenu {
        id: appMenu

        objectName: "callSettingsMenu"
        // Under its button's right end, followed as the bar's width moves the button.
        x: buttons.x + callSettingsButton.x + callSettingsButton.width - width
        y: root.height + 4
    }
}
