import QtQuick

// Images of the theme, as paths relative to the assets folder.
QtObject {
    property string chatGptAvatarImage: "/images/GptAvatar.png"
}
