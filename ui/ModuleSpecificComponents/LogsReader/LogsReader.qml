// The window's shared objects (ids of the main window) and the application's context
// properties exist at run time only, out of qmllint's sight.
// qmllint disable unqualified
import QtQuick
import QtQuick.Window
import Qt.labs.platform as Platform
import Styles
// The program registers this module at run time; qmllint cannot read it.
// qmllint disable import
import zov.utility
import ui.Components as Components

// The log reader: the program's records newest first, filtered by module, copied to the
// clipboard, and the diagnostic switches of "basics.ini". Screens show it with open(), which
// first reloads today's file so the reader starts with the whole day.
Window {
    id: root

    // The theme in force, read without qmllint knowing its members.
    readonly property var theme: CurrentStyle.object
    function open() {
        restoreButton.visible = false
        zentoLog.loadFile(zentoLog.logFileName())
        visible = true
        raise()
        requestActivate()
        records.forceActiveFocus()
    }

    objectName: "logsReader"
    title: qsTr("Logs reader")
    width: 1024
    height: 700
    minimumWidth: 944
    minimumHeight: 200
    color: root.theme.module.backgroundColor1
    visible: false

    Connections {
        target: window

        function onIsClosingChanged() {
            if (window.isClosing)
                root.close()
        }
    }
    Platform.FileDialog {
        id: fileDialog

        title: qsTr("Choose file")
        fileMode: Platform.FileDialog.OpenFile
        folder: "file:///" + zentoLog.logFilePath()
        nameFilters: [qsTr("Log file (*.log)")]
        onAccepted: {
            zentoLog.loadFile(ZOVUtility.qmlUrlToFilePath(file))
            restoreButton.visible = zentoLog.currentLogFileName !== zentoLog.logFileName()
        }
    }

    Rectangle {
        id: toolBar

        objectName: "logsReaderToolBar"
        width: parent.width
        height: 56
        color: "transparent"

        Row {
            anchors.left: parent.left
            anchors.leftMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4

            LogsToolButton {
                objectName: "copyLogsButton"
                iconSource: ZOVUtility.getImage("content_copy.svg")
                tip: qsTr("Copy logs to clipboard")
                onClicked: zentoLog.copyToClipboard()
            }
            LogsToolButton {
                objectName: "openLogsFolderButton"
                iconSource: ZOVUtility.getImage("folder_open.svg")
                tip: qsTr("Open logs location folder")
                onClicked: zentoLog.openLogsFolder()
            }
            LogsToolButton {
                objectName: "loadLogFileButton"
                iconSource: ZOVUtility.getImage("note_add.svg")
                tip: qsTr("Load log from file")
                onClicked: fileDialog.open()
            }
            LogsToolButton {
                objectName: "cleanLogsButton"
                iconSource: ZOVUtility.getImage("delete.svg")
                tip: qsTr("Clean logs")
                onClicked: zentoLog.clean()
            }
        }
        Text {
            objectName: "loadingText"
            anchors.centerIn: parent
            visible: zentoLog.loading
            text: qsTr("Loading…")
            color: root.theme.module.defaultTextColor
            font.family: fontRegular.name
            font.pixelSize: 14
        }
        Row {
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4

            LogsToolButton {
                objectName: "jumpToBeginningButton"
                iconSource: ZOVUtility.getImage("keyboard_arrow_up.svg")
                tip: qsTr("Jump to beginning")
                onClicked: records.positionViewAtBeginning()
            }
            LogsToolButton {
                objectName: "jumpToEndButton"
                iconSource: ZOVUtility.getImage("keyboard_arrow_down.svg")
                tip: qsTr("Jump to end")
                onClicked: records.positionViewAtEnd()
            }
        }
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 1
            color: root.theme.lineStyle.normalColor
        }
    }
    Item {
        id: filterRow

        anchors.top: toolBar.bottom
        width: parent.width
        height: 200

        ModulesList {
            id: modules

            objectName: "modulesList"
            anchors.left: parent.left
            anchors.right: separator.left
            height: parent.height
        }
        Rectangle {
            id: separator

            anchors.right: debugColumn.left
            width: 1
            height: parent.height
            color: root.theme.lineStyle.normalColor
        }
        Column {
            id: debugColumn

            anchors.right: parent.right
            width: 300

            Rectangle {
                width: parent.width
                height: 20
                color: root.theme.module.headerBackgroundColor

                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    x: 6
                    text: qsTr("Debug")
                    color: root.theme.module.headerTextColor
                    font.family: fontRegular.name
                    font.pixelSize: 14
                }
            }
            Repeater {
                model: [
                    { "name": "logWebsocketCallsEvents", "text": qsTr("Calls websocket events") },
                    { "name": "logWebsocketQueuesEvents", "text": qsTr("Queues websocket events") },
                    { "name": "logIntegrationsEvents", "text": qsTr("Integration events") }
                ]

                Components.CheckBox {
                    required property var modelData

                    objectName: modelData.name + "Box"
                    text: modelData.text
                    checked: zentoLog[modelData.name]
                    Accessible.name: modelData.text
                    onClicked: zentoLog[modelData.name] = checked
                }
            }
        }
    }
    RecordsList {
        id: records

        objectName: "recordsList"
        anchors.top: filterRow.bottom
        anchors.topMargin: 10
        anchors.bottom: parent.bottom
        width: parent.width
    }
    Components.RoundButton {
        id: restoreButton

        objectName: "restoreButton"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 14
        size: 44
        style: root.theme.button3
        iconSource: ZOVUtility.getImage("restore_page.svg")
        tip: qsTr("Get back to active app logging")
        visible: false
        Accessible.name: tip
        onClicked: {
            zentoLog.loadFile(zentoLog.logFileName())
            visible = false
        }
    }
}
