import QtQuick
import "../../Templates"

// Brasmoor's dark style.
DarkStyleTemplate {
    branding {
        authFormLogoImage: "/images/LogoDark.png"
        authFormBackgroundImage: ""
    }
}
