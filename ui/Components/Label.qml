import QtQuick
import Styles

Text {
    id: root

    property QtObject componentStyle: CurrentStyle.object.label
    property bool error: false

    height: 20
    verticalAlignment: Text.AlignVCenter
    elide: Text.ElideRight
    wrapMode: Text.Wrap
    font.family: fontRegular.name
    font.pixelSize: 12
    color: !enabled ? componentStyle.textDisabledColor
         : error ? componentStyle.textErrorColor : componentStyle.textNormalColor
}
