// The window's shared objects (ids of the main window) and the application's context
// properties exist at run time only, out of qmllint's sight.
// qmllint disable unqualified
import QtQuick
import QtQuick.Layouts
import Styles
import ui.Components as Components

// Offers the newer version that the updater found: download it now, or be reminded in two
// hours. A download whose digest matches is opened for installing and the program quits;
// a failed one brings the buttons back.
Item {
    id: root

    // The theme in force, read without qmllint knowing its members.
    readonly property var theme: CurrentStyle.object
    readonly property var updater: ZOVApplication.modules.updater
    readonly property var latestVersion: updater.latestVersion
    readonly property bool offered: updater.newVersionDetected && latestVersion !== null
                                    && latestVersion.id !== "" && latestVersion.branch !== ""
    readonly property bool downloading: latestVersion !== null && latestVersion.downloading
    property bool remindLater: false
    // How long "Remind me later" puts the offer off, and how long the opened package is given
    // before the program quits.
    property int remindLaterInterval: 7200000
    property int quitDelay: 3000

    objectName: "updaterWindow"
    visible: offered && !remindLater
    z: 100

    onVisibleChanged: {
        if (visible)
            updateNow.forceActiveFocus()
    }

    Connections {
        target: root.updater

        // Each check that finds the version offers it again.
        function onNewVersionDetectedChanged() {
            if (root.offered)
                root.remindLater = false
        }
    }
    Connections {
        target: root.latestVersion
        ignoreUnknownSignals: true

        function onDownloadingFinished(fileName, success) {
            if (!success)
                return
            ZOVApplication.osServices.runProcessDetached(fileName, "")
            quitTimer.start()
        }
    }
    Timer {
        id: remindTimer

        interval: root.remindLaterInterval
        running: root.remindLater
        onTriggered: root.remindLater = false
    }
    Timer {
        id: quitTimer

        objectName: "quitTimer"
        interval: root.quitDelay
        onTriggered: {
            window.forceClose = true
            Qt.quit()
        }
    }

    Rectangle {
        anchors.fill: parent
        color: "#000000"
        opacity: 0.25

        // The window underneath waits for an answer.
        MouseArea {
            anchors.fill: parent
            hoverEnabled: true
        }
    }
    Rectangle {
        objectName: "updatePanel"
        anchors.centerIn: parent
        width: 340
        height: content.implicitHeight + 48
        radius: 4
        color: root.theme.module.backgroundColor1

        ColumnLayout {
            id: content

            x: 24
            y: 24
            width: parent.width - 48
            spacing: 20

            Text {
                Layout.fillWidth: true
                text: qsTr("New Update")
                elide: Text.ElideRight
                font.family: fontBold.name
                font.bold: true
                font.pixelSize: 13
                color: root.theme.module.defaultTextColor
            }
            Text {
                objectName: "updateText"
                Layout.fillWidth: true
                wrapMode: Text.Wrap
                text: root.downloading ? qsTr("Updating. It will only take a moment")
                                       : qsTr("New version %1 is available").arg(root.latestVersion ? root.latestVersion.id : "")
                font.family: fontRegular.name
                font.pixelSize: 13
                color: "#757575"
            }
            Rectangle {
                id: bar

                objectName: "downloadBar"
                Layout.fillWidth: true
                height: 4
                radius: 2
                color: "#E5E5E5"
                visible: root.downloading

                Rectangle {
                    objectName: "downloadProgress"
                    height: parent.height
                    radius: 2
                    width: Math.round((root.latestVersion ? root.latestVersion.downloadProgress : 0) * bar.width)
                    color: root.theme.branding.mainColor

                    Behavior on width { NumberAnimation { duration: 100; easing.type: Easing.InOutQuad } }
                }
            }
            RowLayout {
                spacing: 12
                visible: !root.downloading

                Components.RectButton {
                    id: updateNow

                    objectName: "updateNowButton"
                    style: root.theme.button3
                    text: qsTr("Update now")
                    Accessible.name: text
                    onClicked: {
                        ZOVApplication.osServices.unmountParleonVolumes()
                        root.latestVersion.download()
                    }
                }
                Components.RectButton {
                    objectName: "remindLaterButton"
                    style: root.theme.button2
                    text: qsTr("Remind me later")
                    Accessible.name: text
                    onClicked: root.remindLater = true
                }
            }
        }
    }
}
