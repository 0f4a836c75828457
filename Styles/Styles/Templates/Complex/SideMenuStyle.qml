import QtQuick
import "../Components"

QtObject {
    property color backgroundColor: "#F3F3F3"
    property color textColor: "#777777"
    property AvatarStyle avatar: AvatarStyle {}
    property ButtonStyle button: ButtonStyle {}
    property DropdownStyle dropdown: DropdownStyle {}
}
