// Event-feed throughput: a burst of typical events (user calls and presence) from the stand-in
// exchange, through the feed worker's thread, to the front's signals in the main thread. Reports
// events per second and the longest time the main thread spent on one event.
#include "standinexchange.h"
#include "websocket.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <benchmark/benchmark.h>

namespace {

constexpr int burstSize = 10000;

// Times every event the main thread hands to the feed's front object.
class timingApplication : public QCoreApplication
{
public:
    using QCoreApplication::QCoreApplication;

    bool notify(QObject *receiver, QEvent *event) override
    {
        // Only events whose receiver is exactly the watched object are timed. Events for every
        // other object, including the feed's children, pass straight through.
        if (receiver != watched)
            return QCoreApplication::notify(receiver, event);
        QElapsedTimer busy;
        busy.start();
        const bool handled = QCoreApplication::notify(receiver, event);
        longestNs = std::max(longestNs, busy.nsecsElapsed());
        return handled;
    }

    // This is cleared before the feed is destroyed, so it never points at a dead object.
    QObject *watched = nullptr;
    qint64 longestNs = 0;
};

// The number uses i % 1000 padded to three digits, so i = 7 gives "+46701234007". Calls are keyed
// by their guid.
QJsonObject userCalls(int i)
{
    const QJsonObject channel{{u"id"_qs, u"ch-%1"_qs.arg(i)},
                              {u"status"_qs, u"up"_qs},
                              {u"direction"_qs, u"in"_qs},
                              {u"number"_qs, u"+46701234%1"_qs.arg(i % 1000, 3, 10, QChar(u'0'))},
                              {u"device"_qs, u"501"_qs}};
    const QJsonObject call{{u"guid"_qs, u"call-%1"_qs.arg(i)},
                           {u"status"_qs, u"ringing"_qs},
                           {u"created"_qs, u"2024-05-02T10:15:00Z"_qs},
                           {u"channels"_qs, QJsonArray{channel}}};
    return {{u"calls"_qs, QJsonObject{{call.value(u"guid").toString(), call}}}};
}

QJsonObject userStatus(int i)
{
    // The ids cycle through 100 to 149. The status is "busy" when i is a multiple of 3 and
    // "available" otherwise.
    return {{u"id"_qs, 100 + i % 50},
            {u"status"_qs, i % 3 ? u"available"_qs : u"busy"_qs},
            {u"message"_qs, u"In the office"_qs},
            {u"updated"_qs, u"2024-05-02T10:15:00Z"_qs}};
}

void feedBurst(benchmark::State &state)
{
    auto *application = static_cast<timingApplication *>(QCoreApplication::instance());

    // The stand-in sends from its own thread, so the main thread only does the client's work.
    QThread serverThread;
    serverThread.start();
    auto *exchange = new zov::test::standInExchange;
    exchange->moveToThread(&serverThread);
    bool started = false;
    // The blocking connection runs start on the server thread while the main thread waits, so
    // `started` is read only after it has been set.
    QMetaObject::invokeMethod(
        exchange, [&] { started = exchange->start(); }, Qt::BlockingQueuedConnection);
    if (!started) {
        state.SkipWithError("the stand-in could not listen");
        return;
    }

    zov::websocket feed;
    application->watched = &feed;
    int delivered = 0;
    QObject::connect(&feed, &zov::websocket::userCallsEvent, [&] { ++delivered; });
    QObject::connect(&feed, &zov::websocket::userStatusEvent, [&] { ++delivered; });
    feed.setFeedUrl(exchange->feedUrl());
    feed.setAccessToken(u"bench-token"_qs);
    feed.initialize();
    feed.initConnection();
    QElapsedTimer wait;
    wait.start();
    // If the feed never connects, the loop goes on anyway. Each burst then waits the full minute
    // and the loss check reports the failure.
    while (!feed.connected() && wait.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);

    QStringList frames;
    for (int i = 0; i < burstSize; ++i) {
        // Odd indexes carry status frames and even ones carry call frames, 5,000 of each.
        frames.append(
            i % 2 ? zov::test::standInExchange::eventFrame({{u"UserStatus"_qs, userStatus(i)}})
                  : zov::test::standInExchange::eventFrame({{u"UserCalls"_qs, userCalls(i)}}));
    }

    double seconds = 0;
    std::int64_t events = 0;
    qint64 longestNs = 0;
    for (auto _ : state) {
        delivered = 0;
        application->longestNs = 0;
        QElapsedTimer burst;
        burst.start();
        QMetaObject::invokeMethod(exchange, [&] {
            for (const QString &frame : std::as_const(frames))
                exchange->sendFrame(frame);
        });
        while (delivered < burstSize && burst.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        const double elapsed = burst.nsecsElapsed() / 1e9;
        state.SetIterationTime(elapsed);
        seconds += elapsed;
        events += delivered;
        longestNs = std::max(longestNs, application->longestNs);
    }
    // Every one of the five iterations must deliver all burstSize events.
    if (events < std::int64_t(state.iterations()) * burstSize)
        state.SkipWithError("events were lost");
    // The rate covers all iterations together. For example, 50,000 events in 2.5 s in total gives
    // 20,000 per second.
    state.counters["events_per_s"] = double(events) / seconds;
    state.counters["longest_main_thread_us"] = double(longestNs) / 1e3;
    application->watched = nullptr;
    QMetaObject::invokeMethod(
        exchange, [exchange] { delete exchange; }, Qt::BlockingQueuedConnection);
    serverThread.quit();
    serverThread.wait();
}

} // namespace

BENCHMARK(feedBurst)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char *argv[])
{
    // This must be a timingApplication, because feedBurst casts the running instance to that type.
    timingApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
