import QtQuick
import Qt.labs.platform as Platform

// Where a downloaded voicemail or recording is saved; `item` downloads into the chosen file.
Platform.FileDialog {
    id: root

    property var item: null

    title: qsTr("Set a file name")
    fileMode: Platform.FileDialog.SaveFile
    folder: Platform.StandardPaths.writableLocation(Platform.StandardPaths.DocumentsLocation)
    nameFilters: [qsTr("Sound file (*.wav)")]
    onAccepted: if (item) item.download(false, file)

    function saveItem(entry) {
        item = entry
        open()
    }
}
