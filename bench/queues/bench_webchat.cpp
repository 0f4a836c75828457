// An agent with 20 open web chats of 2,000 messages each: a visitor's message after another
// arrives on the feed ("WebChatReceiveMessage") in a chat of the user. Reports the main thread's
// time per message (median and worst), the resident memory per 10,000 messages, and the
// resident memory after all chats are closed against the memory before they opened (goal:
// within 5 %): once the chats are freed, and once the manager has handed the freed memory back
// to the system. The logger's in-memory records (one per message here) are dropped before the
// chats close, and their heap cost per record is reported apart.
#include "logger.h"
#include "omnigroups.h"
#include "queuebench.h"
#include "queues.h"
#include "webchatsessions.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <malloc.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int sessionCount = 20;
constexpr int messagesPerSession = 2000;

// The heap in use (allocated and not freed) in KiB: unlike the resident figure, it does not
// count freed memory the allocator keeps for later.
long heapInUseKib()
{
    return long(mallinfo2().uordblks / 1024);
}

// The resident memory of this process in KiB.
long residentKib()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields.at(1).toLong() * (sysconf(_SC_PAGESIZE) / 1024) : 0;
}

struct figures
{
    double medianMs = 0;
    double worstMs = 0;
    double kibPer10000 = 0;
    long before = 0;
    long freed = 0;
    long after = 0;
    long heapBefore = 0;
    long heapAfter = 0;
    int logRecords = 0;
    double bytesPerLogRecord = 0;
} result;

void agentWithTwentyChats(benchmark::State &state)
{
    queueBench bench;
    bench.addUsers({QStringLiteral("Anna")});
    zov::models &registry = bench.registry;
    zov::queues queueManager(bench.rest, registry, bench.feed, bench.store, bench.desktop);
    zov::omnigroups groups(bench.rest, registry);
    zov::webchatSessions manager(bench.rest, registry, bench.feed, bench.store, bench.desktop,
                                 queueManager, groups);

    // The messages are built beforehand: only the manager's work is timed.
    std::vector<QJsonObject> messages;
    messages.reserve(sessionCount * messagesPerSession);
    for (int i = 0; i < sessionCount * messagesPerSession; ++i) {
        const int session = 100 + i % sessionCount;
        messages.push_back({{"message_id", QString::number(10000 + i)},
                            {"session_id", QString::number(session)},
                            {"pbx_user_id", "0"},
                            {"event_type", "text"},
                            {"text_msg", QStringLiteral("Visitor message %1 with a few words").arg(i)},
                            {"created_utc", "2026-12-12T10:00:00Z"},
                            {"delivered", 0}});
    }
    std::vector<double> times;
    times.reserve(messages.size());
    QCoreApplication::processEvents();
    zov::logger::instance()->records()->clear();
    // The program at rest: nothing freed is held back by the allocator.
    malloc_trim(0);
    result.before = residentKib();
    result.heapBefore = heapInUseKib();

    long opened = 0;
    for (auto _ : state) {
        for (int s = 0; s < sessionCount; ++s)
            manager.webchatSessionCreated({{"session_id", QString::number(100 + s)},
                                           {"pbx_user_id", "1"},
                                           {"omnigroup_id", "g1"},
                                           {"input", QJsonArray{QJsonObject{
                                                         {"input_key", "name"},
                                                         {"input_value", "Visitor"}}}}});
        QCoreApplication::processEvents();
        opened = residentKib();
        for (const QJsonObject &message : messages) {
            QElapsedTimer timer;
            timer.start();
            emit bench.feed.webchatMessageCreatedEvent(message);
            // The feed's message events are queued: the event loop's turn is part of the work.
            QCoreApplication::processEvents();
            times.push_back(timer.nsecsElapsed() / 1e6);
        }
    }
    const long full = residentKib();
    result.kibPer10000 = double(full - opened) / (double(messages.size()) / 10000.0);
    // The logger keeps every record for the log reader, without a cap: their heap is measured
    // as they go, and the chats' memory without them.
    const long heapWithLog = heapInUseKib();
    result.logRecords = zov::logger::instance()->records()->count();
    zov::logger::instance()->records()->clear();
    result.bytesPerLogRecord =
        result.logRecords ? 1024.0 * double(heapWithLog - heapInUseKib()) / result.logRecords : 0;
    // The user closes every chat: the sessions leave the list and nothing else holds them.
    QPointer<zov::webchatSession> first =
        registry.webchatSessions()->find(QStringLiteral("100")).objectCast<zov::webchatSession>().data();
    QEventLoop trimmed;
    QObject::connect(&manager.trimmer(), &zov::memoryTrimmer::trimmed, &trimmed, &QEventLoop::quit);
    for (int s = 0; s < sessionCount; ++s) {
        const auto session = registry.webchatSessions()->find(QString::number(100 + s));
        manager.unloadSession(session.objectCast<zov::webchatSession>());
    }
    QCoreApplication::processEvents();
    std::printf("first chat freed: %s\n", first.isNull() ? "yes" : "no");
    result.freed = residentKib();
    // The manager's trim, a moment after the last chat closed.
    QTimer::singleShot(10000, &trimmed, &QEventLoop::quit);
    trimmed.exec();
    result.after = residentKib();
    result.heapAfter = heapInUseKib();
    std::vector<double> sorted = times;
    std::sort(sorted.begin(), sorted.end());
    result.medianMs = sorted[sorted.size() / 2];
    result.worstMs = sorted.back();
    state.counters["message_median_ms"] = result.medianMs;
    state.counters["kib_per_10000_messages"] = result.kibPer10000;
}

} // namespace

BENCHMARK(agentWithTwentyChats)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("20 chats x 2,000 messages: per message median %.3f ms, worst %.3f ms; "
                "%.0f KiB resident per 10,000 messages\n",
                result.medianMs, result.worstMs, result.kibPer10000);
    const auto change = [](long from, long to) {
        return from ? 100.0 * double(to - from) / double(from) : 0.0;
    };
    std::printf("resident before the chats %ld KiB; after closing them %ld KiB (%+.1f %%) once "
                "freed, %ld KiB (%+.1f %%; goal: within 5 %%) once handed back\n",
                result.before, result.freed, change(result.before, result.freed), result.after,
                change(result.before, result.after));
    std::printf("heap in use before the chats %ld KiB, after closing them %ld KiB (%+.1f %%)\n",
                result.heapBefore, result.heapAfter, change(result.heapBefore, result.heapAfter));
    std::printf("the logger's %d in-memory records: %.0f bytes of heap each\n", result.logRecords,
                result.bytesPerLogRecord);
    return 0;
}
