import QtQuick
import "../../Templates"

// Brasmoor's light style: black as the brand colour on a warm login background.
LightStyleTemplate {
    id: root

    readonly property color secondaryColor: "#000000"

    branding {
        mainColor: "#000000"
        authFormLogoImage: "/images/Logo.png"
        authBackgroundColor: "#E1D9D3"
    }
    circleStat.progressColor1: root.secondaryColor
    callTravel {
        iconBackgroundColor: root.secondaryColor
        lineColor: root.secondaryColor
    }
    defaultButtonStyle {
        backgroundNormalColor: root.secondaryColor
        backgroundHoveredColor: root.secondaryColor
        iconPressedColor: root.secondaryColor
        textPressedColor: root.secondaryColor
    }
}
