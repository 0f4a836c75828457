#pragma once

#include <QQmlComponent>
#include <QThread>
#include <QUrl>
#include <memory>

class QQmlEngine;

namespace zov {

/*
 * Loads the main window's QML files on the engine's loader thread while the program builds its
 * services, so that loading the window later finds them loaded. The loader thread hands each
 * plugin's engine set-up to the main thread and waits for it: the plugins the window imports are
 * loaded first, with this thread waiting, and only the window's own files load beside the start.
 * The font faces the window shows at once are added before it exists, which spares it a second
 * layout of all its text at its first frame. The graphics driver loads on a thread of its own: the
 * first OpenGL context of a process loads the driver's libraries (Mesa's with its LLVM take tens of
 * milliseconds), which the window would otherwise do on this thread when it is made. The engine
 * must know the program's QML types and import paths before. An empty address loads nothing.
 */
class windowPreload
{
public:
    windowPreload(QQmlEngine &engine, const QUrl &window);
    ~windowPreload();

private:
    std::unique_ptr<QThread> m_driver;
    std::unique_ptr<QQmlComponent> m_loading;
};

} // namespace zov
