// The window's shared objects (ids of the main window) and the application's context
// properties exist at run time only, out of qmllint's sight.
// qmllint disable unqualified
import QtQuick
import QtQuick.Layouts
import QtQuick.Controls as QQC
import Styles
import ui
import ui.Components as Components
import ui.ModuleSpecificComponents.Profiles as Profiles
import "Utility.js" as ContactUtility

// One contact of the operator's contacts grid: its background shows the line status (or the
// selection), a click selects it and shows its details; transfer, call, SMS, chat and the "More
// options" menu act on it.
Rectangle {
    id: root

    // The theme in force, read without qmllint knowing its members.
    function theme() { return CurrentStyle.object }
    property var contact: null
    readonly property var models: ZOVApplication.models
    readonly property var ownUser: models.ownUser
    readonly property bool isOwn: contact !== null && ownUser !== null && contact.id === ownUser.id
    readonly property int status: contact ? contact.status : ContactUtility.status.Idle
    readonly property bool ringing: status === ContactUtility.status.Ringing
                                    || status === ContactUtility.status.InUseAndRinging
    readonly property bool inCall: status === ContactUtility.status.InUse || status === ContactUtility.status.Busy
                                   || status === ContactUtility.status.Hold
                                   || status === ContactUtility.status.InUseAndHold
    // The cell wears the line's status colour: its texts take the colour that reads on it.
    readonly property bool onStatusColor: ringing || inCall
    readonly property var call: models.selectedCall
    readonly property bool transferShown: call !== null && call.ringChannels.count === 0
                                          && call.atxferId === ""

    function callNumber(number) {
        if (number === "")
            return
        ZOVApplication.modules.calls.call(number, null)
        globalSignals.requestSearchBarClear()
    }

    // The menu is made anew whenever the contact changes.
    function menuEntries() {
        if (!contact)
            return []
        return [
            { "id": "idle", "text": qsTr("Notify when idle"),
              "enabled": status !== ContactUtility.status.Idle && status !== ContactUtility.status.Unavailable },
            { "id": "pickup", "text": qsTr("Pick up call"),
              "enabled": !isOwn && contact.isUser && ringing },
            { "id": "favorite", "text": contact.isFavorite ? qsTr("Remove from favorites")
                                                           : qsTr("Add to favorites"),
              "enabled": true },
            { "id": "override", "text": qsTr("Call Override"),
              "enabled": status !== ContactUtility.status.Unavailable && contact.isUser }
        ]
    }

    function choose(entry) {
        switch (entry) {
        case "idle":
            Assets.usage("telefonist_contactList_notifyOnIdle")
            contact.waitingForIdle = !contact.waitingForIdle
            break
        case "pickup":
            Assets.usage("telefonist_contactList_pickupCall")
            contact.pickupCall()
            break
        case "favorite":
            Assets.usage("telefonist_contactList_toggleFavorite")
            contact.toggleFavorite()
            break
        case "override":
            Assets.usage("telefonist_contactList_forceCall")
            callNumber(contact.extension + "**9")
            break
        }
    }

    objectName: "gridCell"
    radius: 5
    visible: contact !== null
    color: ringing ? root.theme().basics.incomingColor
         : inCall ? root.theme().basics.hangupColor
         : contact !== null && models.selectedContact === contact
           ? root.theme().listDelegate.backgroundPressedColor
         : mouse.containsMouse ? root.theme().listDelegate.backgroundHoveredColor
         : root.theme().listDelegate.backgroundNormalColor
    Accessible.role: Accessible.ListItem
    Accessible.name: contact ? (contact.name + " " + contact.surname).trim() : ""

    Component.onCompleted: if (contact) contact.isLoaded = true

    Connections {
        target: root.contact

        function onDataChanged() { entries.model = root.menuEntries() }
    }

    MouseArea {
        id: mouse

        anchors.fill: parent
        hoverEnabled: true
        onClicked: {
            root.models.selectedContact = root.contact
            globalSignals.requestUserDetails()
        }
    }
    DropArea {
        anchors.fill: parent
        keys: ["movableCallDelegate"]
        onDropped: {
            Assets.usage("DragAndDrop_transferToContact")
            root.models.contactDragTarget = root.contact
            globalSignals.transferRequest("", false)
        }
    }
    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 8
        anchors.rightMargin: 4
        spacing: 6

        StatusAvatar {
            Layout.preferredWidth: 32
            Layout.preferredHeight: 32
            contact: root.contact
            animations: false
            onClicked: {
                root.models.selectedContact = root.contact
                globalSignals.requestUserDetails()
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 0

            Text {
                Layout.fillWidth: true
                elide: Text.ElideRight
                textFormat: Text.PlainText
                text: root.contact ? (root.contact.name + " " + root.contact.surname).trim() : ""
                color: root.onStatusColor ? root.theme().basics.textOnStatusColor
                                          : root.theme().module.defaultTextColor
                font.family: fontMedium.name
                font.pixelSize: 13
            }
            Text {
                Layout.fillWidth: true
                visible: root.contact !== null && root.contact.isUser && root.contact.selectedProfile !== null
                elide: Text.ElideRight
                textFormat: Text.PlainText
                text: visible ? root.contact.selectedProfile.name : ""
                color: root.onStatusColor ? root.theme().basics.textOnStatusColor
                                          : root.theme().module.headerTextColor
                font.family: fontRegular.name
                font.pixelSize: 11
            }
        }
        Components.RoundButton {
            objectName: "gridTransferButton"
            size: 26
            iconSize: 16
            visible: root.transferShown
            iconSource: Assets.icon("call_forwarded.svg")
            tip: qsTr("Transfer")
            onClicked: {
                Assets.usage("contactList_transferButton")
                root.models.contactDragTarget = root.contact
                globalSignals.transferRequest("", false)
            }
        }
        Components.ToolDropdown {
            objectName: "gridCallButton"
            height: 26
            visible: !root.isOwn && !root.transferShown && root.contact !== null
            iconSource: Assets.icon("call.svg")
            iconSize: 16
            tip: qsTr("Call")
            dropButtonVisible: root.contact !== null && root.contact.allNumbers.count > 0
            popupModel: root.contact ? root.contact.allNumbers : []
            Accessible.name: qsTr("Call")
            onDefaultClicked: {
                Assets.usage("contactList_callDefaultNumber")
                root.callNumber(root.contact.isUser ? root.contact.extension : root.contact.firstNumber())
            }
            onClicked: (itemId, index, text) => {
                Assets.usage("contactList_callSpecificNumber")
                root.callNumber(text)
            }
        }
        Components.RoundButton {
            objectName: "gridSmsButton"
            size: 26
            iconSize: 16
            visible: root.contact !== null && root.contact.firstMobileNumber() !== ""
            iconSource: Assets.icon("sms.svg")
            tip: qsTr("Send SMS")
            onClicked: {
                Assets.usage("contactList_createSMS")
                globalSignals.initSms(root.contact.firstMobileNumber())
            }
        }
        Components.RoundButton {
            objectName: "gridChatButton"
            size: 26
            iconSize: 16
            visible: root.contact !== null && root.contact.isUser && !root.isOwn
            iconSource: Assets.icon("chat.svg")
            tip: qsTr("Open chat")
            onClicked: {
                Assets.usage("contactList_createChat")
                ZOVApplication.modules.chats.qmlStartChatWithSingleUser(root.contact.id)
            }
        }
        Components.RoundButton {
            objectName: "gridMoreButton"
            size: 26
            iconSize: 16
            iconSource: Assets.icon("more_vert.svg")
            tip: qsTr("More options")
            onClicked: menu.popup()

            QQC.Menu {
                id: menu

                Instantiator {
                    id: entries

                    model: root.menuEntries()
                    onObjectAdded: (index, object) => menu.insertItem(index, object)
                    onObjectRemoved: (index, object) => menu.removeItem(object)

                    QQC.MenuItem {
                        required property var modelData

                        text: modelData.text
                        enabled: modelData.enabled
                        onTriggered: root.choose(modelData.id)
                    }
                }
            }
        }
    }
}
