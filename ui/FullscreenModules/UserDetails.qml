// The window's shared objects (ids of the main window) and the application's context
// properties exist at run time only, out of qmllint's sight.
// qmllint disable unqualified
import QtQuick
import QtQuick.Layouts
import QtQuick.Controls as QQC
import Styles
import ui
import ui.Components as Components
import ui.ModuleSpecificComponents.Contacts as Contacts
import ui.ModuleSpecificComponents.Profiles as Profiles
import ui.ModuleSpecificComponents.UserDetails as UserDetails
import "../ModuleSpecificComponents/Contacts/Utility.js" as ContactUtility
import "../Components/Links.js" as Links

// The operator dashboard's user information: the selected contact (the own user when nothing is
// selected) with its profile, department, operator note and fields at the left, and at the
// right the user's scheduler, or the contact editor while a contact is edited.
Rectangle {
    id: root

    // The theme in force, read without qmllint knowing its members.
    function theme() { return CurrentStyle.object }
    readonly property var models: ZOVApplication.models
    readonly property var scheduler: ZOVApplication.modules.scheduler
    readonly property var manager: ZOVApplication.modules.userDetails
    readonly property var permissions: ZOVApplication.permissions
    readonly property var contact: models.selectedContact ? models.selectedContact : models.ownUser
    readonly property var ownUser: models.ownUser
    readonly property bool isOwn: contact !== null && ownUser !== null && contact.id === ownUser.id
    readonly property bool selfCreated: contact !== null && ownUser !== null && contact.isContact
                                        && contact.creatorId !== "" && contact.creatorId === ownUser.baseId
    readonly property bool fromExchange: contact !== null && contact.origin === "exchange"
    readonly property int commonRights: permissions.commonContactsPermission
    readonly property bool mayEdit: contact !== null && !fromExchange
                                    && ((contact.isCommon && permissions.canUpdate(commonRights))
                                        || selfCreated)
    readonly property bool mayRemove: contact !== null && !fromExchange
                                      && ((contact.isCommon && permissions.canDelete(commonRights))
                                          || selfCreated)
    property bool editing: false
    // The contact whose operator note the editor edits: its save, a refusal and the retry stay
    // with it, whichever contact the page shows by then (an incoming call can change it).
    property var noteContact: null
    // The operator note the service refused, offered again in the editor.
    property string refusedNote: ""
    // Too narrow for the information column and a usable scheduler beside each other.
    readonly property bool oneColumn: width - 301 < 380
    property string title: qsTr("User information")

    signal close(string previousModuleName, var initData)

    // Appends a word to the main search, after a blank when there is text already.
    function search(word) {
        const text = root.models.searchText
        root.models.searchText = text === "" ? word : text + " " + word
    }

    objectName: "userDetails"
    color: root.theme().module.backgroundColor1

    onContactChanged: {
        root.editing = false
        if (root.scheduler && root.scheduler.selectedContact !== undefined)
            root.scheduler.selectedContact = root.contact
        if (root.contact)
            root.contact.requestOperatorNote()
    }
    Component.onCompleted: contactChanged()
    // A contacts load (every reconnection) refreshes the contact shown in the same object: what
    // the load does not bring, its operator note and its calendar, is read again as for a
    // contact newly shown.
    Connections {
        target: root.contact
        ignoreUnknownSignals: true

        function onRefreshed() {
            if (root.scheduler && root.scheduler.selectedContact === root.contact)
                root.scheduler.refreshView()
            root.contact.requestOperatorNote()
        }
    }

    Connections {
        id: removeAnswer

        target: messageBox
        enabled: false

        function onOkClicked() {
            root.manager.qmlRemoveContact(root.contact)
            root.close("", {})
        }
    }
    // The note is the service's text: its links open only when the user agrees.
    Components.LinkQuestion {
        id: linkQuestion
    }
    Connections {
        id: noteAnswer

        target: textEditor
        enabled: false
        ignoreUnknownSignals: true

        function onOkClicked(text) {
            if (root.noteContact)
                root.noteContact.requestOperatorNoteUpdate(text)
        }
    }
    // A refused note is told, naming its contact when the page shows another by now; OK opens
    // the editor again with the text that was typed, for that contact.
    Connections {
        target: root.noteContact
        ignoreUnknownSignals: true

        function onOperatorNoteUpdateFailed(text) {
            root.refusedNote = text
            const message = root.noteContact === root.contact
                          ? qsTr("The operator note could not be saved.")
                          : qsTr("The operator note of %1 could not be saved.")
                            .arg((root.noteContact.name + " " + root.noteContact.surname).trim())
            messageBox.show(qsTr("Error"), message, true, false, noteRetry)
        }
    }
    Connections {
        id: noteRetry

        target: messageBox
        enabled: false

        function onOkClicked() {
            textEditor.open(qsTr("Operator note editor"), root.refusedNote, true, true, noteAnswer)
        }
    }

    // Scrolls a flickable so that the item with the keyboard focus, when inside it, is in sight.
    function reveal(flickable, item) {
        let inside = false
        for (let up = item; up && !inside; up = up.parent)
            inside = up === flickable.contentItem
        if (!inside)
            return
        const top = item.mapToItem(flickable.contentItem, 0, 0).y
        const bottom = top + Math.min(item.height, flickable.height - 12)
        if (top < flickable.contentY)
            flickable.contentY = Math.max(0, top - 6)
        else if (bottom > flickable.contentY + flickable.height)
            flickable.contentY = Math.max(0, Math.min(flickable.contentHeight - flickable.height,
                                                      bottom - flickable.height + 6))
    }

    // The whole page: beside each other the information column and the side scroll on their own;
    // on a page too narrow for both, the rows come first and the side below them at the page's
    // width, and the page scrolls as one.
    Flickable {
        id: page

        // The item with the keyboard focus.
        readonly property Item focusedItem: Window.activeFocusItem

        objectName: "informationPage"
        anchors.fill: parent
        clip: true
        interactive: root.oneColumn
        contentWidth: width
        contentHeight: root.oneColumn ? side.y + side.height : height
        boundsBehavior: Flickable.StopAtBounds
        QQC.ScrollIndicator.vertical: Components.ScrollIndicator {
            visible: root.oneColumn
        }
        onFocusedItemChanged: root.reveal(root.oneColumn ? page : info, focusedItem)

        Connections {
            target: root

            function onOneColumnChanged() {
                page.contentY = 0
                info.contentY = 0
                root.reveal(root.oneColumn ? page : info, page.focusedItem)
            }
        }

        Flickable {
            id: info

            objectName: "informationColumn"
            width: root.oneColumn ? page.width : 300
            height: root.oneColumn ? contentHeight : page.height
            clip: true
            interactive: !root.oneColumn
            contentHeight: column.implicitHeight + 24
            boundsBehavior: Flickable.StopAtBounds
            QQC.ScrollIndicator.vertical: Components.ScrollIndicator {}

            ColumnLayout {
                id: column

                x: 12
                y: 12
                width: info.width - 24
                spacing: 6

                // The avatar at the top left, the name beside it on as many lines as it takes,
                // the menu at the right. Placed by hand: a row layout measured the wrapped name
                // at another width than it gave it, and centred the avatar on that height, down
                // over the profile box.
                Item {
                    id: header

                    Layout.fillWidth: true
                    implicitHeight: Math.max(avatar.height, nameText.y + nameText.implicitHeight)

                    Contacts.StatusAvatar {
                        id: avatar

                        objectName: "informationAvatar"
                        width: 56
                        height: 56
                        contact: root.contact
                        animations: false
                    }
                    Text {
                        id: nameText

                        objectName: "informationName"
                        x: avatar.width + 10
                        y: Math.max(0, (avatar.height - implicitHeight) / 2)
                        width: header.width - x - (moreButton.visible ? moreButton.width + 10 : 0)
                        wrapMode: Text.Wrap
                        textFormat: Text.PlainText
                        text: root.contact ? (root.contact.name + " " + root.contact.surname).trim() : ""
                        color: root.theme().module.defaultTextColor
                        font.family: fontBold.name
                        font.bold: true
                        font.pixelSize: 16
                    }
                    Components.ToolButton {
                        id: moreButton

                        objectName: "moreButton"
                        x: header.width - width
                        y: (avatar.height - height) / 2
                        width: 34
                        height: 34
                        visible: root.contact !== null
                                 && (root.contact.isCommon || root.selfCreated || root.contact.isContact)
                        iconSource: Assets.icon("more_vert.svg")
                        tip: qsTr("More")
                        Accessible.name: tip
                        onClicked: moreMenu.popup()

                        QQC.Menu {
                            id: moreMenu

                            QQC.MenuItem {
                                text: root.contact && root.contact.containsProfileException
                                      ? qsTr("Remove as Priority") : qsTr("Add as Priority")
                                enabled: root.isOwn || (root.contact !== null && root.contact.isContact)
                                onTriggered: root.contact.toggleProfileException()
                            }
                            QQC.MenuItem {
                                text: qsTr("Edit")
                                enabled: root.mayEdit || root.isOwn
                                onTriggered: {
                                    root.models.selectedContact = root.contact
                                    root.editing = true
                                }
                            }
                            QQC.MenuItem {
                                text: qsTr("Remove")
                                enabled: root.mayRemove
                                onTriggered: messageBox.show(qsTr("Information"),
                                                             qsTr("Are you sure you want to remove this Contact?"),
                                                             true, true, removeAnswer)
                            }
                        }
                    }
                }
                Profiles.Dropdown {
                    objectName: "informationProfile"
                    Layout.fillWidth: true
                    visible: root.contact !== null && root.contact.isUser
                    contact: root.contact
                    enabled: root.isOwn || root.permissions.changingUsersProfilePermitted
                }
                Text {
                    objectName: "informationDepartment"
                    Layout.fillWidth: true
                    visible: root.contact !== null && root.contact.isUser && root.contact.department !== ""
                    elide: Text.ElideRight
                    textFormat: Text.PlainText
                    text: root.contact ? root.contact.department : ""
                    color: root.theme().module.headerTextColor
                    font.family: fontRegular.name
                    font.pixelSize: 13
                    font.underline: departmentMouse.containsMouse || activeFocus
                    activeFocusOnTab: true
                    Accessible.role: Accessible.Button
                    Accessible.name: qsTr("Department: %1").arg(text)
                    Accessible.description: qsTr("Search for %1").arg(text)
                    Accessible.focusable: true
                    Accessible.onPressAction: root.search(root.contact.department)
                    Keys.onReturnPressed: root.search(root.contact.department)
                    Keys.onEnterPressed: root.search(root.contact.department)
                    Keys.onSpacePressed: root.search(root.contact.department)

                    Components.FocusFrame {
                        controlRadius: 3
                    }
                    MouseArea {
                        id: departmentMouse

                        anchors.fill: parent
                        hoverEnabled: true
                        cursorShape: Qt.PointingHandCursor
                        onClicked: root.search(root.contact.department)
                    }
                }
                Text {
                    Layout.topMargin: 8
                    text: qsTr("Operator note")
                    color: root.theme().module.defaultTextColor
                    font.family: fontBold.name
                    font.bold: true
                    font.pixelSize: 13
                }
                Text {
                    objectName: "operatorNote"
                    Layout.fillWidth: true
                    wrapMode: Text.Wrap
                    // Rich text: the display form puts a style sheet before its links, which
                    // styled text would show as text.
                    textFormat: Text.RichText
                    text: root.contact && root.contact.operatorNote !== ""
                          ? Links.coloured(root.contact.operatorNote, root.theme().label.textLinkColor)
                          : qsTr("Empty note")
                    color: root.theme().module.headerTextColor
                    linkColor: root.theme().label.textLinkColor
                    font.family: fontRegular.name
                    font.pixelSize: 13
                    activeFocusOnTab: true
                    Accessible.role: Accessible.Button
                    Accessible.name: qsTr("Operator note: %1").arg(
                                         root.contact && root.contact.operatorNoteText !== ""
                                         ? root.contact.operatorNoteText : qsTr("Empty note"))
                    Accessible.description: qsTr("Opens the operator note editor")
                    Accessible.focusable: true
                    Accessible.onPressAction: editNote()
                    Keys.onReturnPressed: editNote()
                    Keys.onEnterPressed: editNote()
                    Keys.onSpacePressed: editNote()
                    onLinkActivated: link => linkQuestion.ask(link)

                    function editNote() {
                        root.noteContact = root.contact
                        textEditor.open(qsTr("Operator note editor"), root.contact.operatorNoteText,
                                        true, true, noteAnswer)
                    }

                    Components.FocusFrame {
                        controlRadius: 3
                    }
                    MouseArea {
                        anchors.fill: parent
                        cursorShape: parent.hoveredLink !== "" ? Qt.PointingHandCursor : Qt.IBeamCursor
                        acceptedButtons: parent.hoveredLink !== "" ? Qt.NoButton : Qt.LeftButton
                        onClicked: parent.editNote()
                    }
                }
                UserDetails.FieldList {
                    Layout.fillWidth: true
                    namePrefix: "number"
                    title: qsTr("Numbers")
                    model: root.contact ? root.contact.allNumbers : null
                    callable: true
                    onCallRequested: number => ZOVApplication.modules.calls.call(number, null)
                    onSmsRequested: number => globalSignals.initSms(number)
                }
                UserDetails.FieldList {
                    Layout.fillWidth: true
                    namePrefix: "email"
                    title: qsTr("E-mail")
                    model: root.contact ? root.contact.emails : null
                    mailable: true
                    onMailRequested: address => Qt.openUrlExternally("mailto:" + address)
                }
                UserDetails.FieldList {
                    Layout.fillWidth: true
                    namePrefix: "custom"
                    title: qsTr("Custom fields")
                    model: root.contact ? root.contact.customFields : null
                }
                UserDetails.TagsEditor {
                    Layout.fillWidth: true
                    contact: root.contact
                    onTagClicked: tag => root.search(tag)
                }
            }
        }
        Rectangle {
            visible: !root.oneColumn || side.item !== null
            x: root.oneColumn ? 0 : info.width
            y: root.oneColumn ? info.height : 0
            width: root.oneColumn ? page.width : 1
            height: root.oneColumn ? 1 : page.height
            color: root.theme().lineStyle.normalColor
        }
        Loader {
            id: side

            function show() {
                if (root.editing)
                    setSource("qrc:///ui/Modules/ContactCreator.qml", { "edit": true })
                else if (root.contact && root.contact.isUser)
                    setSource("qrc:///ui/Modules/Scheduler.qml", {})
                else
                    source = ""
            }

            objectName: "informationSide"
            x: root.oneColumn ? 0 : info.width + 1
            y: root.oneColumn ? info.height + 1 : 0
            width: root.oneColumn ? page.width : page.width - x
            // Below the rows the scheduler keeps a calendar's height even on a short page.
            height: !root.oneColumn ? page.height : item ? Math.max(page.height, 460) : 0
            Component.onCompleted: show()

            Connections {
                target: root

                function onEditingChanged() { side.show() }
                function onContactChanged() { side.show() }
            }
            Connections {
                target: side.item
                ignoreUnknownSignals: true

                function onClose(previousModuleName, initData) { root.editing = false }
            }
        }
    }
}
