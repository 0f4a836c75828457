// Headset button to the main program: a hook button pressed on a Jabra headset (the fake library
// calls back from a thread of its own) until the main program's end of the helper connection has
// read "callAccepted". Reports the median and the worst of 100 presses; the goal is under 20 ms.
#include "helperclient.h"
#include "sdkprocess.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLibrary>
#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

constexpr int presses = 100;

void waitUntil(const std::function<bool()> &done)
{
    QElapsedTimer limit;
    limit.start();
    while (!done() && limit.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
}

void buttonToMainProgram(benchmark::State &state)
{
    QLibrary fake(QStringLiteral(FAKE_JABRA));
    auto attach = reinterpret_cast<void (*)(unsigned short, int)>(fake.resolve("FakeJabra_Attach"));
    auto button =
        reinterpret_cast<void (*)(unsigned short, int, bool)>(fake.resolve("FakeJabra_Button"));
    if (!attach || !button) {
        state.SkipWithError("fake Jabra library not found");
        return;
    }
    zov::kelvor::sdkProcess helper(0, nullptr, 0);
    helper.setLibraryName(QStringLiteral(FAKE_JABRA));
    helperClient client;
    if (!helper.listen() || !client.connectTo(helper.serverPort())) {
        state.SkipWithError("no connection to the helper");
        return;
    }
    attach(1, 0);
    waitUntil([&] { return !client.ofType("headsetConnected").isEmpty(); });

    std::vector<double> ms;
    for (auto _ : state) {
        ms.clear();
        for (int i = 0; i < presses; ++i) {
            client.send(QJsonObject{{"type", "callIncoming"}, {"callId", i}});
            client.send(QJsonObject{{"type", "callActivate"}, {"callId", i}});
            waitUntil([&] {
                const auto logs = client.ofType("log");
                return !logs.isEmpty() && logs.last().value("text").toString() ==
                                              QStringLiteral("Set call active: %1").arg(i);
            });
            client.received.clear();
            QElapsedTimer pressed;
            pressed.start();
            button(1, OffHook, true);
            waitUntil([&] { return !client.ofType("callAccepted").isEmpty(); });
            ms.push_back(pressed.nsecsElapsed() / 1e6);
            button(1, OffHook, false);
            waitUntil([&] { return !client.ofType("callDisconnected").isEmpty(); });
        }
    }
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["worst_ms"] = ms.back();
}
BENCHMARK(buttonToMainProgram)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
