// An operator's exchange: "UserCalls" reports of many live calls with three legs each, a stream
// of 1,000 of them in which a few calls change per report (times tick, a leg is answered, a call
// ends and a new one rings). Reports the main thread's time per report (median and worst) for
// 20 and 200 calls, and how the median grows from 20 to 200 calls (10 is linear).
#include "call.h"
#include "calls.h"
#include "models.h"
#include "quietdesktop.h"
#include "restapimanager.h"
#include "settings.h"
#include "websocket.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <vector>

namespace {

// Each timed pass parses this many reports, so the median and worst come from 1,000 timings per
// call count.
constexpr int reportsPerStream = 1000;
// Number of calls changed in each report; only the first of them also flips between answered and
// ringing.
constexpr int changedPerReport = 3;

// Builds one call as the report carries it, with three legs whose ids and accounts are derived
// from the serial. For example, serial 42 gives "call-000042" with legs "call-000042-0".."-2" on
// accounts 500..502, direction "OUT" because 42 is even, and remote number "+46700000042". Only
// leg 0 turns "Up" (state 6) when answered; talktime is then half the tick, otherwise 0.
QJsonObject oneCall(int serial, int tick, bool answered)
{
    const QString guid = QStringLiteral("call-%1").arg(serial, 6, 10, QChar(u'0'));
    QJsonArray legs;
    for (int leg = 0; leg < 3; ++leg)
        legs.append(QJsonObject{{"id", guid + QStringLiteral("-%1").arg(leg)},
                                {"pbx_account_id", QString::number(500 + leg)},
                                {"state", answered && leg == 0 ? 6 : 5},
                                {"state_text", answered && leg == 0 ? "Up" : "Ring"},
                                {"answer", 1}});
    return {{"added", "2026-12-12T10:00:00Z"},
            {"direction", serial % 2 ? "IN" : "OUT"},
            {"did", "+46812340000"},
            {"duration", tick},
            {"talktime", answered ? tick / 2 : 0},
            {"local", legs},
            {"remote", QJsonArray{QJsonObject{{"name", QStringLiteral("Caller %1").arg(serial)},
                                              {"number", QStringLiteral("+4670%1").arg(
                                                             serial, 7, 10, QChar(u'0'))}}}}};
}

// What the stream changes per call: the tick feeds "duration", and answered switches leg 0 and the
// talktime.
struct callState
{
    int tick = 0;
    bool answered = false;
};

// Rebuilds the whole report from every live call, as the exchange sends it, keyed by the same
// padded guid the call object uses; the map yields the calls in serial order.
QJsonObject report(const std::map<int, callState> &live)
{
    QJsonObject byGuid;
    for (const auto &[serial, state] : live) {
        const QJsonObject call = oneCall(serial, state.tick, state.answered);
        byGuid.insert(QStringLiteral("call-%1").arg(serial, 6, 10, QChar(u'0')), call);
    }
    return {{"calls", byGuid}};
}

// Per call count, filled by reportStream and printed by main after all benchmarks ran.
struct figures
{
    double medianMs = 0;
    double worstMs = 0;
};
std::map<int, figures> results;

void reportStream(benchmark::State &state)
{
    // 20 or 200, from the Arg values registered below.
    const int callCount = int(state.range(0));
    zov::restAPIManager rest;
    zov::models registry(rest);
    zov::websocket feed;
    zov::settings store;
    zov::bench::quietDesktop desktop{true};
    zov::calls manager(rest, registry, feed, store, desktop);

    // The reports are built beforehand: only the manager's work is timed.
    std::map<int, callState> live;
    // Carries on past the first calls, so each call that starts ringing later gets a serial never
    // used before.
    int nextSerial = 0;
    for (; nextSerial < callCount; ++nextSerial)
        live[nextSerial] = {};
    std::vector<QJsonObject> stream;
    stream.reserve(reportsPerStream);
    for (int i = 0; i < reportsPerStream; ++i) {
        for (int c = 0; c < changedPerReport; ++c) {
            auto it = live.begin();
            // Picks which call changes. With 20 calls and i = 3, c = 0, 1 and 2 give 21 % 20 = 1,
            // 34 % 20 = 14 and 47 % 20 = 7. The size stays equal to callCount because every ended
            // call is replaced.
            std::advance(it, (i * 7 + c * 13) % live.size());
            it->second.tick += 1;
            if (c == 0)
                it->second.answered = !it->second.answered;
        }
        // For i = 49, 99, … the lowest serial (the oldest call, since the map is ordered) ends and
        // a new one is added. That makes 20 replacements over the 1,000 reports.
        if (i % 50 == 49) { // a call ends, another rings
            live.erase(live.begin());
            live[nextSerial++] = {};
        }
        // Each entry is a full snapshot, not a difference to the previous report.
        stream.push_back(report(live));
    }

    std::vector<double> times;
    for (auto _ : state) {
        times.clear();
        // An untimed parse first, so the manager already holds the calls when the first timed
        // report (the same one) arrives.
        manager.parseCalls(stream.front());
        for (const QJsonObject &one : stream) {
            QElapsedTimer timer;
            timer.start();
            manager.parseCalls(one);
            // Milliseconds as a fraction: nanoseconds divided by 10^6.
            times.push_back(timer.nsecsElapsed() / 1e6);
        }
        // Empties the registry's calls, so another iteration would start from no calls again.
        registry.calls()->clear();
    }
    std::vector<double> sorted = times;
    std::sort(sorted.begin(), sorted.end());
    figures &out = results[callCount];
    // Upper middle of the sorted values: index 500 of 1,000.
    out.medianMs = sorted[sorted.size() / 2];
    out.worstMs = sorted.back();
    state.counters["median_ms"] = out.medianMs;
    state.counters["worst_ms"] = out.worstMs;
    state.counters["calls"] = callCount;
}

} // namespace

// One iteration per argument, so each call count is measured over exactly one pass of the stream.
BENCHMARK(reportStream)->Arg(20)->Arg(200)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The summary needs both runs; a benchmark filter that skips either one prints nothing.
    if (results.count(20) && results.count(200)) {
        std::printf("calls report, 20 calls: median %.3f ms, worst %.3f ms\n", results[20].medianMs,
                    results[20].worstMs);
        std::printf(
            "calls report, 200 calls: median %.3f ms, worst %.3f ms (goal: median < 2 ms)\n",
            results[200].medianMs, results[200].worstMs);
        // Ratio of the two medians: 10 when time grows in proportion to the number of calls.
        std::printf("growth of the median from 20 to 200 calls: %.1fx (10x is linear)\n",
                    results[200].medianMs / results[20].medianMs);
    }
    return 0;
}
