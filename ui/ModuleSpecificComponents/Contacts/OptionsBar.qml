// The window's shared objects (ids of the main window) and the application's context
// properties exist at run time only, out of qmllint's sight.
// qmllint disable unqualified
import QtQuick
import QtQuick.Layouts
import Styles
import ui
import ui.Components as Components
import "Utility.js" as ContactUtility

// The buttons under an expanded contact: notify when idle, details, favourite, call, pick up and
// chat.
Item {
    id: root

    // The theme in force, read without qmllint knowing its members.
    function theme() { return CurrentStyle.object }
    property var contact: null
    property bool isOwn: false
    property bool callVisible: false
    readonly property int status: contact ? contact.status : ContactUtility.status.Idle
    readonly property bool ringing: status === ContactUtility.status.Ringing
                                    || status === ContactUtility.status.InUseAndRinging

    signal showDetails
    signal callClicked

    implicitHeight: 44
    height: implicitHeight

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        spacing: 6

        Components.RoundButton {
            objectName: "notifyIdleButton"
            size: 32
            iconSize: 18
            enabled: root.contact !== null && root.status !== ContactUtility.status.Idle
                     && root.status !== ContactUtility.status.Unavailable
            iconSource: Assets.icon("notifications.svg")
            iconNormalColor: root.contact && root.contact.waitingForIdle
                             ? root.theme().basics.favoriteColor : root.theme().defaultButtonStyle.iconNormalColor
            tip: qsTr("Notify status comes to Idle")
            onClicked: {
                Assets.usage("contactList_NotifyOnIdle")
                root.contact.waitingForIdle = !root.contact.waitingForIdle
            }
        }
        Components.RoundButton {
            objectName: "showDetailsButton"
            size: 32
            iconSize: 18
            iconSource: Assets.icon("person.svg")
            tip: qsTr("Show details")
            onClicked: {
                Assets.usage("contactList_showUserDetails")
                root.showDetails()
            }
        }
        Components.RoundButton {
            objectName: "favoriteButton"
            size: 32
            iconSize: 18
            iconSource: Assets.icon("star.svg")
            iconNormalColor: root.contact && root.contact.isFavorite
                             ? root.theme().basics.favoriteColor : root.theme().defaultButtonStyle.iconNormalColor
            tip: root.contact && root.contact.isFavorite ? qsTr("Remove from favorites")
                                                         : qsTr("Add to favorites")
            onClicked: {
                Assets.usage("contactList_toggleFavorite")
                root.contact.toggleFavorite()
            }
        }
        Components.RoundButton {
            objectName: "optionsCallButton"
            size: 32
            iconSize: 18
            visible: root.callVisible
            iconSource: Assets.icon("call.svg")
            tip: qsTr("Call")
            onClicked: root.callClicked()
        }
        Components.RoundButton {
            objectName: "pickupButton"
            size: 32
            iconSize: 18
            enabled: !root.isOwn && root.contact !== null && root.contact.isUser && root.ringing
            iconSource: Assets.icon("call_received.svg")
            tip: qsTr("Pickup call")
            onClicked: {
                Assets.usage("contactList_pickupCall")
                root.contact.pickupCall()
            }
        }
        Components.RoundButton {
            objectName: "openChatButton"
            size: 32
            iconSize: 18
            enabled: !root.isOwn && root.contact !== null && root.contact.isUser
            iconSource: Assets.icon("chat.svg")
            tip: qsTr("Open chat")
            onClicked: {
                Assets.usage("contactList_createChat")
                ZOVApplication.modules.chats.qmlStartChatWithSingleUser(root.contact.id)
                const local = ZOVApplication.settings.selectedUserLocal
                if (local)
                    local.windowSlim = false
            }
        }
        Item { Layout.fillWidth: true }
    }
}
