// A call centre: 50 queues with 200 members and 250 or 500 waiting callers between them, a
// "Queue" event of one queue after another (a caller arrives, the longest waiting leaves, a
// member's counters change) and the one-second tick. Reports the main thread's time per event
// and per tick (median and worst), and how the medians grow from 250 to 500 callers (2x is
// linear).
#include "queue.h"
#include "queuebench.h"
#include "queues.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <vector>

namespace {

// Each run of callCentre loads every queue into the manager at once through parseQueues. It then
// replays prebuilt events through the bench's feed signal, taking the time around each emit as
// that event's cost, and calls updateData after every fourth event as the tick. The figures for
// each argument go into the file-wide results map, keyed by caller count. main reads that map only
// after RunSpecifiedBenchmarks has run both arguments.
constexpr int queueCount = 50;
constexpr int memberCount = 200;
constexpr int eventsPerRun = 400;
constexpr int ticksPerRun = 100;

struct figures
{
    double eventMedianMs = 0;
    double eventWorstMs = 0;
    double tickMedianMs = 0;
    double tickWorstMs = 0;
};
std::map<int, figures> results;

QJsonArray membersOf(int queue, int serial)
{
    QJsonArray members;
    // memberCount / queueCount gives four members per queue, so queue 2 holds users 9 to 12. The
    // ids run from 1 to 200 and match the "Agent N" users added in callCentre. Member 3 is paused
    // and only member 0 has a bridged duration. calls_taken follows `serial`, so each event
    // changes the members' counters.
    for (int m = 0; m < memberCount / queueCount; ++m) {
        const int user = queue * (memberCount / queueCount) + m + 1;
        members.append(QJsonObject{{"id", QString::number(user)},
                                   {"pbx_user_id", QString::number(user)},
                                   {"pbx_queue_id", QString::number(queue)},
                                   {"membername", QStringLiteral("Agent %1").arg(user)},
                                   {"priority", m},
                                   {"paused", m == 3 ? 1 : 0},
                                   {"calls_taken", serial + m},
                                   {"last_call", 30},
                                   {"dur_bridged", m == 0 ? 12 : -1}});
    }
    return members;
}

// The number is padded to seven digits, so serial 42 becomes "+46700000042". `position` is
// 1-based.
QJsonObject caller(int queue, int serial, int position)
{
    return {{"id", QStringLiteral("c%1").arg(serial)},
            {"pbx_queue_id", QString::number(queue)},
            {"number", QStringLiteral("+4670%1").arg(serial, 7, 10, QChar(u'0'))},
            {"position", position},
            {"wait_time", 10},
            {"added", "2026-12-12T10:00:00"}};
}

// The vector is taken by value, so sorting leaves the caller's vector as it was. For an even count
// this gives the upper middle value: with 400 values it is index 200. The vector must not be
// empty.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void callCentre(benchmark::State &state)
{
    const int callerCount = int(state.range(0));
    // With 250 callers each queue holds 5, and with 500 it holds 10. Any remainder of the division
    // is dropped.
    const int perQueue = callerCount / queueCount;
    queueBench bench;
    QStringList agents;
    for (int user = 1; user <= memberCount; ++user)
        agents.append(QStringLiteral("Agent %1").arg(user));
    bench.addUsers(agents);
    zov::queues manager(bench.rest, bench.registry, bench.feed, bench.store, bench.desktop);
    const QDateTime now = QDateTime::fromString(QStringLiteral("2026-12-12T10:05:00"), Qt::ISODate);
    // The clock is fixed five minutes after the callers' "added" time, so the manager's results do
    // not depend on the wall clock.
    manager.environment().now = [now] { return now; };

    // Each queue's callers as the service holds them, by serial.
    std::vector<std::vector<int>> waiting(queueCount);
    // Serials run on across all queues, so every caller id is unique. With 250 callers, queue 0
    // holds 0 to 4, queue 1 holds 5 to 9, and new callers start at 250.
    int nextSerial = 0;
    QJsonArray loaded;
    for (int q = 0; q < queueCount; ++q) {
        QJsonArray callers;
        for (int c = 0; c < perQueue; ++c) {
            waiting[q].push_back(nextSerial);
            callers.append(caller(q, nextSerial++, c + 1));
        }
        loaded.append(QJsonObject{{"id", QString::number(q)},
                                  {"name", QStringLiteral("Queue %1").arg(q)},
                                  {"service_level_time", 600},
                                  {"members", membersOf(q, 0)},
                                  {"callers", callers}});
    }
    manager.parseQueues(loaded);

    // The events are built beforehand: only the manager's work is timed.
    std::vector<QJsonObject> events;
    for (int i = 0; i < eventsPerRun; ++i) {
        // Events cycle through the 50 queues, so each queue gets 8 of the 400.
        const int q = i % queueCount;
        // The front caller, the longest waiting, leaves and a new serial joins at the back, so the
        // queue length stays at perQueue. For example, queue 0 goes from 0..4 to 1,2,3,4,250, with
        // positions renumbered from 1.
        waiting[q].erase(waiting[q].begin());
        waiting[q].push_back(nextSerial++);
        QJsonArray callers;
        for (int c = 0; c < int(waiting[q].size()); ++c)
            callers.append(caller(q, waiting[q][c], c + 1));
        events.push_back({{"queue", QJsonObject{{"id", QString::number(q)},
                                                 {"waiting", int(waiting[q].size())},
                                                 {"completed", i}}},
                          {"members", membersOf(q, i)},
                          {"callers", callers}});
    }

    std::vector<double> eventTimes;
    std::vector<double> tickTimes;
    // Iterations(1) makes this body run once, so the time vectors are never cleared between runs.
    for (auto _ : state) {
        for (int i = 0; i < eventsPerRun; ++i) {
            QElapsedTimer timer;
            timer.start();
            emit bench.feed.queueEvent(events[i]);
            eventTimes.push_back(timer.nsecsElapsed() / 1e6);
            // 400 / 100 = 4, so ticks follow events 0, 4, ..., 396, which makes 100 ticks.
            if (i % (eventsPerRun / ticksPerRun) == 0) {
                timer.restart();
                manager.updateData();
                tickTimes.push_back(timer.nsecsElapsed() / 1e6);
            }
        }
    }
    // operator[] creates the entry for this caller count on the first run.
    figures &out = results[callerCount];
    out.eventMedianMs = median(eventTimes);
    out.eventWorstMs = *std::max_element(eventTimes.begin(), eventTimes.end());
    out.tickMedianMs = median(tickTimes);
    out.tickWorstMs = *std::max_element(tickTimes.begin(), tickTimes.end());
    state.counters["event_median_ms"] = out.eventMedianMs;
    state.counters["tick_median_ms"] = out.tickMedianMs;
    state.counters["callers"] = callerCount;
}

} // namespace

BENCHMARK(callCentre)->Arg(250)->Arg(500)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // std::map iterates in key order, so 250 is printed before 500.
    for (const auto &[callers, out] : results)
        std::printf("50 queues, 200 members, %d callers: event median %.3f ms, worst %.3f ms; "
                    "tick median %.3f ms, worst %.3f ms\n",
                    callers, out.eventMedianMs, out.eventWorstMs, out.tickMedianMs,
                    out.tickWorstMs);
    // The ratios divide the 500-caller medians by the 250-caller medians. They are printed only
    // when both arguments have run, for example after a filter that selects just one.
    if (results.count(250) && results.count(500))
        std::printf("growth from 250 to 500 callers: event %.1fx, tick %.1fx (2x is linear; "
                    "goals: tick < 2 ms, event < 1 ms)\n",
                    results[500].eventMedianMs / results[250].eventMedianMs,
                    results[500].tickMedianMs / results[250].tickMedianMs);
    return 0;
}
