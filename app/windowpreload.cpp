#include "windowpreload.h"

#include <QGuiApplication>
#include <QOpenGLContext>
#include <QQmlEngine>
#include <QQuickWindow>

namespace zov {

namespace {
// The modules with plugins that the window's files import: a plugin missing here only costs the
// overlap, as the loader thread waits for this thread when it reaches it. And the font faces that
// the window loads at once, at the addresses its font loaders name: font loaders share the faces
// they added by address, so the window's own find them there. A window lays all its text out
// again at its next frame when a face is added while it exists.
constexpr char prerequisites[] = R"(import QtQml
import QtQml.WorkerScript
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Fusion.impl
import QtQuick.Layouts
QtObject {
    property list<QtObject> faces: [
        FontLoader { source: "qrc:///ui/Fonts/Inter_24pt-Bold.ttf" },
        FontLoader { source: "qrc:///ui/Fonts/Inter_24pt-Light.ttf" },
        FontLoader { source: "qrc:///ui/Fonts/Inter_24pt-Medium.ttf" },
        FontLoader { source: "qrc:///ui/Fonts/Inter_24pt-Regular.ttf" }
    ]
}
)";

// Whether the window draws with OpenGL on a platform whose contexts can be made on any thread.
bool driverLoadsOnAnyThread()
{
    static const QStringList platforms = {QStringLiteral("xcb"), QStringLiteral("wayland"),
                                          QStringLiteral("wayland-egl")};
    return QQuickWindow::graphicsApi() == QSGRendererInterface::OpenGL &&
           platforms.contains(QGuiApplication::platformName());
}
} // namespace

windowPreload::windowPreload(QQmlEngine &engine, const QUrl &window)
{
    if (window.isEmpty())
        return;
    QQmlComponent ahead(&engine);
    ahead.setData(prerequisites, QUrl(QStringLiteral("qrc:/program/prerequisites.qml")));
    if (ahead.isError())
        qWarning("The window's modules did not load: %s", qPrintable(ahead.errorString()));
    delete ahead.create();
    // After the imports: a library that loads holds every other load back until it is ready.
    if (driverLoadsOnAnyThread()) {
        m_driver.reset(QThread::create([] { QOpenGLContext().create(); }));
        m_driver->start();
    }
    m_loading = std::make_unique<QQmlComponent>(&engine, window, QQmlComponent::Asynchronous);
}

windowPreload::~windowPreload()
{
    if (m_driver)
        m_driver->wait();
}

} // namespace zov
