pragma Singleton
import QtQml
// The program registers this module at run time; qmllint cannot read it.
// qmllint disable import
import zov.components

// The emoji the picker offers: the standard emoji in eight categories, each emoji with its English
// name, made from Unicode's list when the program is built. `find` tells whether a text is exactly
// one of them (the chat view shows such a message large).
QtObject {
    readonly property var categories: ZOVEmoji.categories
    // The colour emoji font; empty when none is installed.
    readonly property string fontFamily: ZOVEmoji.fontFamily

    function find(text) { return ZOVEmoji.find(String(text)) }
    // A message's rich text with its emoji in the colour emoji font.
    function withEmojiFont(html) { return ZOVEmoji.withEmojiFont(String(html)) }
}
