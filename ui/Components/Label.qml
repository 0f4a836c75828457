import QtQuick
import Styles

Text {
    id: root

    property QtObject componentStyle: CurrentStyle.object.label
    property bool error: false

    height: 20
    // Most labels show what the service, callers or colleagues wrote: text, never markup.
    textFormat: Text.PlainText
    verticalAlignment: Text.AlignVCenter
    elide: Text.ElideRight
    wrapMode: Text.Wrap
    font.family: fontRegular.name
    font.pixelSize: 12
    color: !enabled ? componentStyle.textDisabledColor
         : error ? componentStyle.textErrorColor : componentStyle.textNormalColor
}
