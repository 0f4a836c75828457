// bench_sipanswer [calls]: incoming calls of the softphone, registered at a kamailio registrar
// on loopback. For each of `calls` calls (default 50) a second library core calls the contact
// the softphone registered. Printed are the time from the INVITE leaving the peer to
// zov::sip::callIncoming in this (GUI) thread, and from zov::sip::answer in this thread to the
// 200 OK reaching the peer, each as median and worst. Calls arrive at rest, at a random moment
// of the idle pace. The peer is iterated every 10 ms, so the second figure can read up to 10 ms
// late.
#include "librarypeer.h"
#include "registrar.h"
#include "sip.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

using namespace std::chrono_literals;

namespace {

constexpr int timeoutMs = 10000;

bool waitUntil(const std::function<bool()> &done, int ms = timeoutMs)
{
    return QTest::qWaitFor(done, ms);
}

void print(const char *what, std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    std::printf("  %s over %zu calls: median %.1f ms, worst %.1f ms\n", what, ms.size(),
                ms.empty() ? 0 : ms[ms.size() / 2], ms.empty() ? 0 : ms.back());
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int calls = app.arguments().value(1, QStringLiteral("50")).toInt();
    if (calls <= 0) {
        std::fprintf(stderr, "usage: bench_sipanswer [calls]\n");
        return 2;
    }
    QTemporaryDir home;
    for (const char *folder : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
        qputenv(folder, (home.path() + u'/' + QLatin1String(folder)).toUtf8());
    registrar server;
    const QString failure = server.start();
    if (!failure.isEmpty()) {
        std::fprintf(stderr, "bench_sipanswer: the registrar did not start: %s\n",
                     qPrintable(failure));
        return 1;
    }
    qputenv("SSL_CERT_FILE", server.caFile().toLocal8Bit());

    const iteratePace::intervals pace{};
    auto phone = std::make_unique<zov::sip>();
    bool started = false;
    QObject::connect(phone.get(), &zov::sip::initialized, [&started] { started = true; });
    phone->init(QStringLiteral("Brasmoor"), QStringLiteral("2.2.2"), QStringLiteral("bench"),
                QStringLiteral("bench"));
    const QString user = QStringLiteral("answer");
    bool ok = waitUntil([&started] { return started; });
    if (ok) {
        phone->createAccount(QStringLiteral("localhost"), user, registrar::password,
                             QStringLiteral("no"), QStringLiteral("udp"), server.port());
        ok = waitUntil([&] { return server.contacts(user).size() == 1; });
    }

    QElapsedTimer clock;
    qint64 arrived = -1;
    int incomingId = -1;
    QObject::connect(phone.get(), &zov::sip::callIncoming, [&](int callId) {
        arrived = clock.nsecsElapsed();
        incomingId = callId;
    });
    std::vector<double> incomingMs;
    std::vector<double> answerMs;
    libraryPeer peer(QStringLiteral("\"Bench\" <sip:300@127.0.0.1>"));
    // Straight to the contact the softphone registered: the calls' own requests then need no
    // proxy between the two.
    const QString callee = ok ? server.contacts(user).value(0).address : QString();
    const auto rest = pace.linger + pace.idle + 200ms;
    for (int i = 0; ok && i < calls; ++i) {
        QTest::qWait(int(rest.count()) +
                     QRandomGenerator::global()->bounded(int(pace.idle.count())));
        arrived = -1;
        clock.start();
        auto call = peer.call(callee, {{QStringLiteral("X-GUID"), QStringLiteral("bench")}});
        if (!(ok = waitUntil([&arrived] { return arrived >= 0; }))) {
            break;
        }
        incomingMs.push_back(double(arrived) / 1e6);

        // The peer notes the moment its call is answered, from inside its iteration.
        const auto asked = std::chrono::steady_clock::now();
        phone->answer(incomingId);
        if (!(ok = waitUntil([&call] { return call.connectedAt().time_since_epoch() > 0ns; })))
            break;
        answerMs.push_back(
            std::chrono::duration<double, std::milli>(call.connectedAt() - asked).count());
        call.terminate();
        ok = waitUntil([&call] { return call.state() == linphone::Call::State::Released; });
    }
    QTimer::singleShot(0, &app, &QCoreApplication::quit);
    QCoreApplication::exec();
    phone.reset();
    if (!ok) {
        std::fprintf(stderr, "bench_sipanswer: the softphone did not register, ring or answer\n");
        return 1;
    }
    std::printf("incoming softphone calls, adaptive pace (busy %lld ms, idle %lld ms)\n",
                static_cast<long long>(pace.busy.count()),
                static_cast<long long>(pace.idle.count()));
    print("INVITE sent by the peer to callIncoming in the GUI thread", incomingMs);
    print("answer in the GUI thread to 200 OK at the peer", answerMs);
    return 0;
}
