// The window's shared objects (ids of the main window) and the application's context
// properties exist at run time only, out of qmllint's sight.
// qmllint disable unqualified
import QtQuick
import QtQuick.Layouts
// The program registers this module at run time; qmllint cannot read it.
// qmllint disable import
import zov.utility
import ui.Components as Components

// The preferences: a tab bar of five pages that edit the selected account's preferences, the
// language and theme, start at login and updates. Every control writes its preference at once;
// the settings file takes it with the next save. A page lives while its tab is chosen.
Components.ModuleBackground {
    id: root

    property string title: qsTr("Preferences")
    property int currentIndex: 0
    // The page of the chosen tab, once loaded.
    property Item page: null
    readonly property var pageFiles: [
        "qrc:///ui/ModuleSpecificComponents/Preferences/General.qml",
        "qrc:///ui/ModuleSpecificComponents/Preferences/Notifications.qml",
        "qrc:///ui/ModuleSpecificComponents/Preferences/Audio.qml",
        "qrc:///ui/ModuleSpecificComponents/Preferences/Keyboard.qml",
        "qrc:///ui/ModuleSpecificComponents/Preferences/System.qml"
    ]

    signal close(string previousModuleName, var initData)

    objectName: "preferences"

    content: Component {
        ColumnLayout {
            anchors.fill: parent
            anchors.leftMargin: 16
            anchors.rightMargin: 16
            anchors.bottomMargin: 16
            spacing: 0

            Components.TabBar {
                objectName: "preferencesTabs"
                Layout.fillWidth: true
                Layout.preferredHeight: 52
                currentIndex: root.currentIndex
                onCurrentIndexChanged: root.currentIndex = currentIndex

                Components.TabToolButton {
                    objectName: "generalTab"
                    iconSource: ZOVUtility.getImage("settings.svg")
                    tip: qsTr("General")
                    Accessible.name: tip
                }
                Components.TabToolButton {
                    objectName: "notificationsTab"
                    iconSource: ZOVUtility.getImage("notifications.svg")
                    tip: qsTr("Notifications")
                    Accessible.name: tip
                }
                Components.TabToolButton {
                    objectName: "audioTab"
                    iconSource: ZOVUtility.getImage("volume_up.svg")
                    tip: qsTr("Audio")
                    Accessible.name: tip
                }
                Components.TabToolButton {
                    objectName: "keyboardTab"
                    iconSource: ZOVUtility.getImage("keyboard.svg")
                    tip: qsTr("Keyboard Shortcuts")
                    Accessible.name: tip
                }
                Components.TabToolButton {
                    objectName: "systemTab"
                    iconSource: ZOVUtility.getImage("cached.svg")
                    tip: qsTr("System / Updates")
                    Accessible.name: tip
                }
            }
            Loader {
                objectName: "preferencesPage"
                Layout.fillWidth: true
                Layout.fillHeight: true
                // Synchronous: a page still incubating when the module closes would outlive its context.
                asynchronous: false
                source: root.pageFiles[root.currentIndex]
                onLoaded: root.page = item
                onSourceChanged: root.page = null
            }
        }
    }
}
