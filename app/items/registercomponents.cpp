#include "items/registercomponents.h"

#include "emojilist.h"
#include "items/hotkey.h"
#include "items/localsvgicon.h"
#include "items/textinputaccessible.h"
#include "items/taskbarnotifier.h"
#include "player.h"
#include "recorder.h"

#include <QFontDatabase>
#include <QQmlEngine>

namespace zov {

namespace {

// The colour emoji font the package recommends, when it is installed.
QString colourEmojiFamily()
{
    const QString noto = QStringLiteral("Noto Color Emoji");
    return QFontDatabase::hasFamily(noto) ? noto : QString();
}

} // namespace

void registerComponents()
{
    const char *uri = "zov.components";
    qmlRegisterType<taskbarNotifier>(uri, 1, 0, "ZOVTaskbarNotifier");
    qmlRegisterType<hotkey>(uri, 1, 0, "ZOVHotkey");
    qmlRegisterType<LocalSvgIcon>(uri, 1, 0, "LocalSvgIcon");
    qmlRegisterType<player>(uri, 1, 0, "ZOVPlayer");
    qmlRegisterType<recorder>(uri, 1, 0, "ZOVRecorder");
    qmlRegisterSingletonType<emojiList>(uri, 1, 0, "ZOVEmoji",
                                        [](QQmlEngine *, QJSEngine *) {
                                            return new emojiList(colourEmojiFamily());
                                        });
    // Text inputs reach screen readers by their names, password fields never with what was typed.
    textInputAccessible::install();
}

} // namespace zov
