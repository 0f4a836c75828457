import QtQuick

// The light style file of the assets folder, read by the application object's styleProperty():
// object-valued categories with their properties.
QtObject {
    property QtObject branding: QtObject {
        property color mainColor: "#000000"
        property color secondaryColor: "#000000"
    }
    property QtObject modulesSpecific: QtObject {
        property string chatGptAvatarImage: "/images/GptAvatar.png"
    }
}
