// Headset button to the main program: a hook button pressed on a Jabra headset (the fake library
// calls back from a thread of its own) until the main program's end of the helper connection has
// read "callAccepted". Reports the median and the worst of 100 presses; the goal is under 20 ms.
#include "helperclient.h"
#include "jabrapresses.h"

namespace {

using zov::bench::waitUntil;

void buttonToMainProgram(benchmark::State &state)
{
    // The helper serves only a client with its token: it takes the one the client greets with
    // from the environment, as a helper program does.
    qputenv("ZOV_HELPER_TOKEN", helperClient::token());
    zov::bench::jabraPresses jabra(QStringLiteral(FAKE_JABRA));
    helperClient client;
    if (const char *error = jabra.startError()) {
        state.SkipWithError(error);
        return;
    }
    if (!client.connectTo(jabra.helper.serverPort())) {
        state.SkipWithError("no connection to the helper");
        return;
    }
    jabra.attach();
    waitUntil([&] { return !client.ofType("headsetConnected").isEmpty(); });

    zov::bench::jabraPresses::time(state, [&](int i) {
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
        jabra.hook(true);
        waitUntil([&] { return !client.ofType("callAccepted").isEmpty(); });
        const double ms = pressed.nsecsElapsed() / 1e6;
        jabra.hook(false);
        waitUntil([&] { return !client.ofType("callDisconnected").isEmpty(); });
        return ms;
    });
}
BENCHMARK(buttonToMainProgram)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return zov::bench::jabraPresses::run(argc, argv);
}
