#include "items/registercomponents.h"

#include "emojilist.h"
#include "items/hotkey.h"
#include "items/localsvgicon.h"
#include "items/textinputaccessible.h"
#include "items/taskbarnotifier.h"
#include "player.h"
#include "recorder.h"

#include <QQmlEngine>

namespace zov {

void registerComponents()
{
    const char *uri = "zov.components";
    qmlRegisterType<taskbarNotifier>(uri, 1, 0, "ZOVTaskbarNotifier");
    qmlRegisterType<hotkey>(uri, 1, 0, "ZOVHotkey");
    qmlRegisterType<LocalSvgIcon>(uri, 1, 0, "LocalSvgIcon");
    qmlRegisterType<player>(uri, 1, 0, "ZOVPlayer");
    qmlRegisterType<recorder>(uri, 1, 0, "ZOVRecorder");
    qmlRegisterSingletonType<emojiList>(uri, 1, 0, "ZOVEmoji",
                                        [](QQmlEngine *, QJSEngine *) { return new emojiList; });
    // Text inputs reach screen readers by their names, password fields never with what was typed.
    textInputAccessible::install();
}

} // namespace zov
