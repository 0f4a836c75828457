import QtQuick
import ui.ModuleSpecificComponents.AppWindow as AppWindow

AppWindow.EmptyModule {
    objectName: "voicemailsAndRecordings"
    title: qsTr("Voicemails and Recordings")
    iconName: "voicemail.svg"
}
