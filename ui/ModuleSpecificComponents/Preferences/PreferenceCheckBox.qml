// The window's shared objects (ids of the main window) and the application's context
// properties exist at run time only, out of qmllint's sight.
// qmllint disable unqualified
import QtQuick
import ui.Components as Components

// A check box of the preference pages bound both ways to one property of a preference object.
Components.CheckBox {
    id: root

    property QtObject target: null
    property string key: ""

    // Runs after the check box has written its preference.
    signal written

    checked: target ? target[key] : false
    Accessible.name: text
    onClicked: {
        if (!target)
            return
        target[key] = checked
        // The preference may refuse or keep the value: show what it holds.
        checked = Qt.binding(() => root.target ? root.target[root.key] : false)
        written()
    }
}
