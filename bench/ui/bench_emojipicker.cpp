// How long the chat's emoji picker takes to open: from open() to its first frame with the grid
// of the chosen category drawn, for the largest category (361 emoji) and the flags (268). The
// picker builds its tabs and grid when it opens, and the grid makes only the rows in sight, so
// the opening should not grow with the list; the goal is under 50 ms on the software renderer.

#include "emojilist.h"
#include "qmlbench.h"
#include "stallmeter.h"
#include "utility.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <benchmark/benchmark.h>

#include <QtQml/qqmlextensionplugin.h>
Q_IMPORT_QML_PLUGIN(StylesPlugin)

namespace {

QQuickItem *findItem(QQuickItem *parent, const QString &name)
{
    for (QQuickItem *child : parent->childItems()) {
        if (child->objectName() == name)
            return child;
        if (QQuickItem *found = findItem(child, name))
            return found;
    }
    return nullptr;
}

void BM_OpenEmojiPicker(benchmark::State &state)
{
    QQmlEngine engine;
    qmlBench::prepareEngine(engine);
    qmlBench::addFont(engine, QStringLiteral("fontMedium"), "Medium");
    std::unique_ptr<QObject> root(
        qmlBench::create(engine, "import QtQuick\n"
                                 "import \"qrc:/ui/ModuleSpecificComponents/Chats\" as Chats\n"
                                 "Window { width: 400; height: 400; visible: true\n"
                                 "  property alias picker: picker\n"
                                 "  Chats.EmojiPicker { id: picker; y: 50 } }"));
    auto *window = qobject_cast<QQuickWindow *>(root.get());
    auto *picker = root->property("picker").value<QObject *>();
    picker->setProperty("categoryIndex", int(state.range(0)));
    bool framed = false;
    QObject::connect(window, &QQuickWindow::frameSwapped, [&framed] { framed = true; });
    const auto settle = [&framed] {
        framed = false;
        while (!framed)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    };
    settle();

    stallMeter stalls;
    stalls.start();
    int cells = 0;
    for (auto _ : state) {
        QElapsedTimer opening;
        opening.start();
        framed = false;
        QMetaObject::invokeMethod(picker, "open");
        QQuickItem *grid = nullptr;
        while (!framed || !grid || grid->property("count").toInt() == 0) {
            grid = findItem(window->contentItem(), QStringLiteral("emojiGrid"));
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        }
        state.SetIterationTime(double(opening.nsecsElapsed()) / 1e9);
        cells = grid->property("count").toInt();
        QMetaObject::invokeMethod(picker, "close");
        settle();
    }
    state.counters["emoji"] = cells;
    state.counters["longest_stall_ms"] = double(stalls.longestMs());
}
BENCHMARK(BM_OpenEmojiPicker)
    ->Arg(0)
    ->Arg(7)
    ->UseManualTime()
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qmlBench::useHeadlessPlatform();
    QQuickStyle::setStyle(QStringLiteral("Fusion"));
    QGuiApplication app(argc, argv);
    zov::utility::registerQmlTypes();
    qmlRegisterSingletonType<zov::emojiList>(
        "zov.components", 1, 0, "ZOVEmoji",
        [](QQmlEngine *, QJSEngine *) -> QObject * { return new zov::emojiList; });
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
