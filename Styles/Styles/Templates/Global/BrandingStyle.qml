import QtQuick

// The brand's main colour and login-screen images (paths relative to the assets folder).
QtObject {
    property color mainColor: "#EA5B0C"
    property color authBackgroundColor: mainColor
    property string authFormBackgroundImage: ""
    property string authFormLogoImage: "/images/logo5.png"
}
