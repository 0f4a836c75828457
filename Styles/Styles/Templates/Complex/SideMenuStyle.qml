import QtQuick
import "../Components"

QtObject {
    property color backgroundColor: "#F3F3F3"
    property color textColor: "#6B6B6B"
    property AvatarStyle avatar: AvatarStyle {}
    property ButtonStyle button: ButtonStyle {}
    property DropdownStyle dropdown: DropdownStyle {}
}
