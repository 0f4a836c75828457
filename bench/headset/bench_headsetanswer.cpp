// A headset's hook button to the softphone's answer: the fake Jabra library calls back from a
// thread of its own, the Jabra helper (in this process, on its own port) writes "callAccepted",
// the headset client reads it, the headsets manager hands it to the softphone front, which queues
// it to the SIP thread, where the engine's answer slot runs. Reports the median and the worst of
// 100 presses; the goal is under 20 ms.
#include "headsetrig.h"
#include "jabrapresses.h"

#include <algorithm>
#include <chrono>

namespace {

using zov::bench::waitUntil;

qint64 steadyNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void buttonToAnswer(benchmark::State &state)
{
    // The helper serves only a client with its token: it takes this one from the environment, as
    // a helper program does, and the program's side is given it.
    const QByteArray token = QByteArrayLiteral("bench-token");
    qputenv("ZOV_HELPER_TOKEN", token);
    zov::bench::jabraPresses jabra(QStringLiteral(FAKE_JABRA));
    if (const char *error = jabra.startError()) {
        state.SkipWithError(error);
        return;
    }
    zov::test::managerRig rig({}, {{HeadsetType::Jabra, jabra.helper.serverPort()}}, token);
    zov::headset &client = *rig.manager->headsetClient();
    rig.startSession();
    if (!rig.engineStarted() ||
        !waitUntil([&] { return client.link(HeadsetType::Jabra)->isConnected(); })) {
        state.SkipWithError("no softphone engine or no connection to the helper");
        return;
    }
    jabra.attach();
    if (!waitUntil([&] { return client.link(HeadsetType::Jabra)->isDeviceConnected(); })) {
        state.SkipWithError("the helper reported no headset");
        return;
    }

    zov::bench::jabraPresses::time(state, [&](int i) {
        const int callId = 100 + i;
        emit rig.softphone->callIncoming(callId, 0, "guid", "channel", "Anna", "+4930123");
        waitUntil([&] {
            const auto &calls = jabra.helper.calls();
            return std::any_of(calls.begin(), calls.end(),
                               [callId](const auto &call) { return call.id == callId; });
        });
        client.setCallActivate(callId);
        waitUntil([&] { return jabra.helper.activeCallId() == callId; });
        const qint64 before = zov::test::managerRig::lastAnswerNs();
        const qint64 pressed = steadyNs();
        jabra.hook(true);
        waitUntil([&] { return zov::test::managerRig::lastAnswerNs() != before; });
        const double ms = (zov::test::managerRig::lastAnswerNs() - pressed) / 1e6;
        jabra.hook(false);
        waitUntil([&] {
            return zov::test::managerRig::takeEngineRequests().contains(
                QStringLiteral("hangup %1").arg(callId));
        });
        emit rig.softphone->callHangup(callId, false, false);
        return ms;
    });
}
BENCHMARK(buttonToAnswer)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return zov::bench::jabraPresses::run(argc, argv);
}
