import QtQuick
import "qrc:/ui/ModuleSpecificComponents/AppWindow" as AppWindow

AppWindow.EmptyModule {
    objectName: "voicemailsAndRecordings"
    title: qsTr("Voicemails and Recordings")
    iconName: "voicemail.svg"
}
