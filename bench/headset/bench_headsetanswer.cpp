// A headset's hook button to the softphone's answer: the fake Jabra library calls back from a
// thread of its own, the Jabra helper (in this process, on its own port) writes "callAccepted",
// the headset client reads it, the headsets manager hands it to the softphone front, which queues
// it to the SIP thread, where the engine's answer slot runs. Reports the median and the worst of
// 100 presses; the goal is under 20 ms.
#include "headsetrig.h"
#include "sdkprocess.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLibrary>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

namespace {

constexpr int presses = 100;

bool waitUntil(const std::function<bool()> &done)
{
    QElapsedTimer limit;
    limit.start();
    while (!done() && limit.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    return done();
}

qint64 steadyNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void buttonToAnswer(benchmark::State &state)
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
    if (!helper.listen()) {
        state.SkipWithError("the helper cannot listen");
        return;
    }
    zov::test::managerRig rig({}, {{HeadsetType::Jabra, helper.serverPort()}});
    zov::headset &client = *rig.manager->headsetClient();
    rig.startSession();
    if (!rig.engineStarted() ||
        !waitUntil([&] { return client.link(HeadsetType::Jabra)->isConnected(); })) {
        state.SkipWithError("no softphone engine or no connection to the helper");
        return;
    }
    attach(1, 0);
    if (!waitUntil([&] { return client.link(HeadsetType::Jabra)->isDeviceConnected(); })) {
        state.SkipWithError("the helper reported no headset");
        return;
    }

    std::vector<double> ms;
    for (auto _ : state) {
        ms.clear();
        for (int i = 0; i < presses; ++i) {
            const int callId = 100 + i;
            emit rig.softphone->callIncoming(callId, 0, "guid", "channel", "Anna", "+4930123");
            waitUntil([&] {
                return std::any_of(helper.calls().begin(), helper.calls().end(),
                                   [callId](const auto &call) { return call.id == callId; });
            });
            client.setCallActivate(callId);
            waitUntil([&] { return helper.activeCallId() == callId; });
            const qint64 before = zov::test::managerRig::lastAnswerNs();
            const qint64 pressed = steadyNs();
            button(1, OffHook, true);
            waitUntil([&] { return zov::test::managerRig::lastAnswerNs() != before; });
            ms.push_back((zov::test::managerRig::lastAnswerNs() - pressed) / 1e6);
            button(1, OffHook, false);
            waitUntil([&] {
                return zov::test::managerRig::takeEngineRequests().contains(
                    QStringLiteral("hangup %1").arg(callId));
            });
            emit rig.softphone->callHangup(callId, false, false);
        }
    }
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["worst_ms"] = ms.back();
}
BENCHMARK(buttonToAnswer)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
