// A bare Qt Quick Controls window: the yardstick of the start-up benchmark. With ZOV_PRINT_FRAMES
// set it writes one line per drawn frame on standard error, and before the first the processor
// time so far, the way the program does.
#include "processortime.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <cstdio>
#include <utility>

int main(int argc, char *argv[])
{
    QQuickStyle::setStyle(QStringLiteral("Fusion"));
    QGuiApplication app(argc, argv);
    QQmlApplicationEngine engine;
    engine.load(QUrl(QStringLiteral("qrc:/bare/bare.qml")));
    auto *window = engine.rootObjects().isEmpty()
                       ? nullptr
                       : qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
    if (!window)
        return 1;
    if (qEnvironmentVariableIsSet("ZOV_PRINT_FRAMES")) {
        QObject::connect(
            window, &QQuickWindow::frameSwapped, window,
            [first = true]() mutable {
                if (std::exchange(first, false))
                    std::fputs(zov::processorTimeLine().constData(), stderr);
                std::fputs("frameSwapped\n", stderr);
            },
            Qt::DirectConnection);
    }
    return QGuiApplication::exec();
}
