import QtQuick
import QtQuick.Controls as QQC
import QtQuick.Layouts
import Styles
import zov.utility
import ui.Components as Components

// The call-settings menu of the search bar: call waiting and hidden number of the own user, the
// number shown to the called party and the phone device that places calls. It always opens on
// its first page.
QQC.Popup {
    id: root

    readonly property var models: ZOVApplication.models
    readonly property var ownUser: models.ownUser
    readonly property QtObject popupStyle: CurrentStyle.object.popupForLightBackground
    readonly property QtObject itemStyle: CurrentStyle.object.popupListForLightBackground.buttonStyle
    property int chosenNumberIndex: -1
    readonly property Item currentPage: pages.currentItem

    function showPage(index) {
        pages.setCurrentIndex(index)
    }

    width: 300
    padding: 1
    height: Math.min(currentPage ? currentPage.implicitHeight + 20 : 20,
                     Math.max(window.height - y - 20, 40))
    closePolicy: QQC.Popup.CloseOnEscape | QQC.Popup.CloseOnReleaseOutside
    onClosed: pages.setCurrentIndex(0)

    Behavior on height { NumberAnimation { duration: 150 } }

    background: Components.PopupBackground {
        style: root.popupStyle
        radius: 5
    }

    contentItem: Flickable {
        clip: true
        contentHeight: (root.currentPage ? root.currentPage.implicitHeight : 0) + 20
        boundsBehavior: Flickable.StopAtBounds

        QQC.SwipeView {
            id: pages

            y: 10
            width: parent.width
            height: root.currentPage ? root.currentPage.implicitHeight : 0
            interactive: false
            clip: true
            // Only the controls of its pages take the focus.
            focusPolicy: Qt.NoFocus
            activeFocusOnTab: false

            // 0: the user's call settings.
            ColumnLayout {
                objectName: "userSettingsPage"
                spacing: 0

                MenuHeader { text: qsTr("User settings") }
                Components.CheckBox {
                    objectName: "callWaitingBox"
                    Layout.leftMargin: 20
                    Layout.rightMargin: 20
                    Layout.preferredHeight: 36
                    text: qsTr("Call waiting")
                    enabled: root.ownUser !== null
                    checked: root.ownUser ? root.ownUser.callWaiting === true : false
                    onClicked: {
                        root.ownUser.requestCallWaiting(checked)
                        checked = Qt.binding(() => root.ownUser ? root.ownUser.callWaiting === true : false)
                    }
                }
                Components.CheckBox {
                    objectName: "hideNumberBox"
                    Layout.leftMargin: 20
                    Layout.rightMargin: 20
                    Layout.preferredHeight: 36
                    text: qsTr("Hide number")
                    enabled: root.ownUser !== null
                    checked: root.ownUser ? root.ownUser.hideNumber === true : false
                    onClicked: {
                        root.ownUser.requestHideNumber(checked)
                        checked = Qt.binding(() => root.ownUser ? root.ownUser.hideNumber === true : false)
                    }
                }
                MenuHeader { text: qsTr("Display Number") }
                ChoiceRow {
                    objectName: "displayNumberRow"
                    iconName: "call_settings.svg"
                    text: root.models.selectedOutgoingNumber ? root.models.selectedOutgoingNumber.label
                                                            : qsTr("As profile")
                    onChangeClicked: root.showPage(2)
                }
                MenuHeader { text: qsTr("Call Device") }
                ChoiceRow {
                    objectName: "callDeviceRow"
                    iconName: "transfer.svg"
                    text: root.models.selectedPhoneDevice ? root.models.selectedPhoneDevice.label : ""
                    onChangeClicked: root.showPage(1)
                }
            }
            // 1: the phone device that places calls.
            ColumnLayout {
                objectName: "devicePage"
                spacing: 0

                MenuHeader { text: qsTr("Select device") }
                Repeater {
                    model: root.models.phoneDevices

                    MenuItem {
                        required property var listItem

                        text: listItem.label
                        onClicked: {
                            root.models.selectedPhoneDevice = listItem
                            root.showPage(0)
                        }
                    }
                }
            }
            // 2: the number shown to the called party.
            ColumnLayout {
                objectName: "numberPage"
                spacing: 0

                MenuHeader { text: qsTr("Select number") }
                MenuItem {
                    objectName: "asProfileItem"
                    text: qsTr("As profile")
                    onClicked: {
                        const selected = root.models.selectedOutgoingNumber
                        if (selected) {
                            selected.activate(false)
                            root.models.selectedOutgoingNumber = null
                        }
                        root.showPage(0)
                    }
                }
                Repeater {
                    model: root.models.outgoingNumbers

                    MenuItem {
                        required property var listItem
                        required property int index

                        text: listItem.label
                        onClicked: {
                            root.chosenNumberIndex = index
                            root.showPage(3)
                        }
                    }
                }
            }
            // 3: how long the chosen number stays.
            ColumnLayout {
                objectName: "displayTimePage"
                spacing: 0

                MenuHeader { text: qsTr("Select display time") }
                MenuItem {
                    objectName: "alwaysItem"
                    text: qsTr("Always")
                    onClicked: {
                        const number = root.models.outgoingNumbers.qmlGetByIndex(root.chosenNumberIndex)
                        root.models.selectedOutgoingNumber = number
                        root.models.previousSelectedOutgoingNumber = null
                        if (number)
                            number.activate(true)
                        root.showPage(0)
                    }
                }
                MenuItem {
                    objectName: "nextCallItem"
                    text: qsTr("Next call")
                    tip: qsTr("The display number is active for the next call or 30 seconds\nthen reverts to the previously selected number.")
                    onClicked: {
                        const number = root.models.outgoingNumbers.qmlGetByIndex(root.chosenNumberIndex)
                        root.models.previousSelectedOutgoingNumber = root.models.selectedOutgoingNumber
                        root.models.selectedOutgoingNumber = number
                        if (number)
                            number.nextCall(true)
                        root.showPage(0)
                    }
                }
            }
        }
    }

    component MenuHeader: Text {
        Layout.fillWidth: true
        Layout.leftMargin: 20
        Layout.rightMargin: 20
        Layout.topMargin: 8
        Layout.preferredHeight: 28
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        font.family: fontBold.name
        font.bold: true
        font.pixelSize: 13
        color: CurrentStyle.object.module.defaultTextColor
    }

    // A row of the menu that the user picks.
    component MenuItem: Rectangle {
        id: item

        property string text: ""
        property string tip: ""

        signal clicked

        Layout.fillWidth: true
        Layout.preferredHeight: 36
        color: mouse.containsMouse ? root.itemStyle.backgroundHoveredColor
                                   : root.itemStyle.backgroundNormalColor

        Text {
            anchors.fill: parent
            anchors.leftMargin: 20
            anchors.rightMargin: 20
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
            textFormat: Text.PlainText
            text: item.text
            font.family: fontRegular.name
            font.pixelSize: 13
            color: mouse.containsMouse ? root.itemStyle.textHoveredColor
                                       : root.itemStyle.textNormalColor
        }
        MouseArea {
            id: mouse

            anchors.fill: parent
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            onClicked: item.clicked()
        }
        Components.ToolTip {
            visible: item.tip !== "" && mouse.containsMouse
            text: item.tip
        }
    }

    // The current choice with its icon and a "Change" button that opens the list of choices.
    component ChoiceRow: RowLayout {
        id: choice

        property string iconName: ""
        property string text: ""

        signal changeClicked

        Layout.fillWidth: true
        Layout.leftMargin: 20
        Layout.rightMargin: 12
        Layout.preferredHeight: 36
        spacing: 10

        Components.SvgIcon {
            iconSize: 18
            source: ZOVUtility.getImage(choice.iconName)
            color: CurrentStyle.object.module.defaultIconColor
        }
        Text {
            Layout.fillWidth: true
            elide: Text.ElideRight
            textFormat: Text.PlainText
            text: choice.text
            font.family: fontRegular.name
            font.pixelSize: 13
            color: CurrentStyle.object.module.defaultTextColor
        }
        Components.RectButton {
            objectName: "changeButton"
            Layout.preferredHeight: 28
            style: CurrentStyle.object.button2
            fontPixelSize: 12
            leftRightPadding: 12
            text: qsTr("Change")
            onClicked: choice.changeClicked()
        }
    }
}
