// The window's shared objects (ids of the main window) and the application's context
// properties exist at run time only, out of qmllint's sight.
// qmllint disable unqualified
import QtQuick
import ui.ModuleSpecificComponents.AppWindow as AppWindow

// The audio page: devices, levels, tones, headsets and the busy light of the local account.
AppWindow.EmptyState {
    objectName: "audioPreferences"
    iconName: "volume_up.svg"
    title: qsTr("Audio")
    text: qsTr("Nothing to show here yet.")
}
