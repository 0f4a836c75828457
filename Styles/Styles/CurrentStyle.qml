pragma Singleton
import QtQuick

// The theme in force. Both themes are built once and kept; switching only changes `type`,
// so every binding that reads `object` re-evaluates without rebuilding anything.
QtObject {
    enum Theme {
        Light,
        Dark
    }

    property int type: ZOVApplication.currentStyleIndex
    readonly property QtObject object: type === CurrentStyle.Light ? __lightStyle
                                     : type === CurrentStyle.Dark ? __darkStyle : null

    readonly property DarkStyle __darkStyle: DarkStyle {}
    readonly property LightStyle __lightStyle: LightStyle {}
}
