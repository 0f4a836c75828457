import QtQuick
import "../Components"

QtObject {
    property color backgroundColor: "#E5E5E5"
    property color textColor: "#5E5E5E"
    property ButtonStyle button: ButtonStyle {}
    property DropdownStyle dropdown: DropdownStyle {}
    property TextInputStyle input: TextInputStyle {}
}
