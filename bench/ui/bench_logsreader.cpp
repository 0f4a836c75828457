// How long a day's log of 50,000 records takes to show in the log reader's records list, and
// the longest time the window's thread is held up meanwhile (what the user sees as a freeze).

#include "logger.h"
#include "qmlbench.h"
#include "stallmeter.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <QtQml/qqmlextensionplugin.h>
Q_IMPORT_QML_PLUGIN(StylesPlugin)

namespace {

// Builds a day's log of count records, one a line: a clock time that goes up one second a record
// (wrapping after 86400), fields split by \x1F and each record closed by \x1E before the newline.
// Every seventh record (i % 7 == 0) carries 1 in the field after the time and the others 0, and
// the tag after 140213 cycles through 30 values.
QByteArray dayOfRecords(int count)
{
    QByteArray bytes;
    // An estimate of about 140 bytes a record, so the buffer is not grown over and over while
    // 50,000 records are appended.
    bytes.reserve(count * 140);
    for (int i = 0; i < count; ++i) {
        const QTime time = QTime(0, 0).addSecs(i % 86400);
        bytes += "30-01-2026 " + time.toString("hh:mm:ss").toLatin1() + "\x1F " +
                 QByteArray::number(i % 7 ? 0 : 1) + "\x1F 140213\x1F N3zov5callsE" +
                 QByteArray::number(i % 30) + "\x1F call " + QByteArray::number(i) +
                 " changed\x1F {\"id\":\"" + QByteArray::number(i) +
                 "\",\"status\":\"ringing\",\"number\":\"+46705550123\"}\x1E\n";
    }
    return bytes;
}

void BM_ShowDayOfRecords(benchmark::State &state)
{
    const int count = int(state.range(0));
    zov::logger log;
    // The file goes into the logger's own log folder, named by the date that every record carries.
    const QString day = log.logFilePath() + QStringLiteral("/30-01-2026.log");
    {
        // The file sits in its own scope so it is closed, and its bytes written out, before the
        // logger reads it.
        QFile file(day);
        if (!file.open(QIODevice::WriteOnly))
            qFatal("cannot write %s", qPrintable(day));
        file.write(dayOfRecords(count));
    }

    QQmlEngine engine;
    qmlBench::prepareEngine(engine);
    // The logger must be in the root context before the component is created, so the list's
    // bindings find it on their first read.
    engine.rootContext()->setContextProperty(QStringLiteral("zentoLog"), &log);
    qmlBench::addFont(engine, QStringLiteral("fontRegular"), "Regular");
    std::unique_ptr<QObject> root(qmlBench::create(
        engine, "import QtQuick\n"
                "import \"qrc:/ui/ModuleSpecificComponents/LogsReader\" as LogsReader\n"
                "Window { width: 1024; height: 460; visible: true\n"
                "  property alias list: list\n"
                "  LogsReader.RecordsList { id: list; anchors.fill: parent } }"));
    auto *window = qobject_cast<QQuickWindow *>(root.get());
    auto *list = root->property("list").value<QQuickItem *>();
    bool framed = false;
    QObject::connect(window, &QQuickWindow::frameSwapped, [&framed] { framed = true; });

    // A 1 ms tick measures how long the thread goes without running its event loop.
    stallMeter stalls;
    stalls.start();

    for (auto _ : state) {
        // Loading a different file first, and waiting for it, makes each round's load of the day
        // start over instead of finding the day already loaded.
        log.loadFile(log.logFilePath() + QStringLiteral("/other.log"));
        log.waitForLoaded();
        QCoreApplication::processEvents();
        framed = false;
        // The set-up of the round just above is a wait that is meant, so it does not count as a
        // stall.
        stalls.restart();
        QElapsedTimer shown;
        shown.start();
        log.loadFile(day);
        // The round ends only when all three hold: loading is over, the list holds every record,
        // and a frame has been swapped after that.
        while (log.loading() || list->property("count").toInt() != count || !framed) {
            // The records are all in but no frame has come yet, so the window is asked to draw
            // them.
            if (!log.loading() && list->property("count").toInt() == count && !framed)
                window->requestUpdate();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        state.SetIterationTime(double(shown.nsecsElapsed()) / 1e9);
    }
    state.counters["longest_stall_ms"] = double(stalls.longestMs());
    // Items are records, so the report gives records a second: 5 rounds of 50,000 records count
    // 250,000.
    state.SetItemsProcessed(state.iterations() * count);
    QFile::remove(day);
}
BENCHMARK(BM_ShowDayOfRecords)
    ->Arg(50000)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // The logger reads and writes the XDG folders: keep it away from the user's own.
    QTemporaryDir home;
    // The XDG folders are set before the application and any logger exist, so both read the
    // temporary ones.
    qputenv("XDG_DATA_HOME", home.filePath("data").toUtf8());
    qputenv("XDG_CACHE_HOME", home.filePath("cache").toUtf8());
    qputenv("XDG_CONFIG_HOME", home.filePath("config").toUtf8());
    // The platform is chosen before the QGuiApplication is constructed.
    qmlBench::useHeadlessPlatform();
    QQuickStyle::setStyle(QStringLiteral("Fusion"));
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
