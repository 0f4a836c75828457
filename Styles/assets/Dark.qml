import QtQuick

// The dark style file of the assets folder, read by the application object's styleProperty():
// object-valued categories with their properties.
QtObject {
    property QtObject branding: QtObject {
        property color mainColor: "#222222"
        property color secondaryColor: "#FFFFFF"
    }
    property QtObject modulesSpecific: QtObject {
        property string chatGptAvatarImage: "/images/GptAvatar.png"
    }
}
