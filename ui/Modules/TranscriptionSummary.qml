import QtQuick
import "qrc:/ui/ModuleSpecificComponents/AppWindow" as AppWindow

AppWindow.EmptyModule {
    objectName: "transcriptionSummary"
    title: qsTr("Transcription summary")
    iconName: "assignment.svg"
}
