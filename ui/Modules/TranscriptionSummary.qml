import QtQuick
import ui.ModuleSpecificComponents.AppWindow as AppWindow

AppWindow.EmptyModule {
    objectName: "transcriptionSummary"
    title: qsTr("Transcription summary")
    iconName: "assignment.svg"
}
