// bench_sipidle [seconds] [calls]: the softphone at rest, registered with a kamailio registrar on
// loopback. Prints the SIP thread's CPU time and wake-ups over `seconds` (default 30) of nothing
// happening, and the time from a peer placing a call to zov::sip::callIncoming in this (GUI)
// thread over `calls` incoming calls (default 20), each arriving at rest at a random moment.
// Measured with the library's adaptive pace and, for comparison, iterated every 20 ms throughout.
#include "librarypeer.h"
#include "registrar.h"
#include "sip.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <unistd.h>
#include <vector>

using namespace std::chrono_literals;

namespace {

// The default wait, 10 s, that `waitUntil` gives initialization, registration, each incoming call
// and each hang-up before `run` gives up.
constexpr int timeoutMs = 10000;

// Both counts are cumulative since the thread started, so only the difference between two readings
// means anything.
struct threadUse
{
    qint64 ticks = 0;
    qint64 wakeups = 0;
};

// CPU ticks and voluntary context switches of this process's thread named "SIP".
threadUse sipThreadUse()
{
    // Each thread of this process has a folder under /proc/self/task. The first thread whose comm
    // reads "SIP" is measured. If none does, the zeroed result makes both differences 0.
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString &tid : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(tid + QStringLiteral("/comm")));
        if (!comm.open(QIODevice::ReadOnly) || comm.readAll().trimmed() != "SIP")
            continue;
        QFile stat(tasks.filePath(tid + QStringLiteral("/stat")));
        QFile status(tasks.filePath(tid + QStringLiteral("/status")));
        if (!stat.open(QIODevice::ReadOnly) || !status.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        // The comm field in stat is in parentheses and may hold spaces, so the split starts two
        // characters after the last ')'. fields[0] is then field 3 (state), and fields 11 and 12
        // are fields 14 and 15, utime and stime, in clock ticks.
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        threadUse use;
        use.ticks = fields.value(11).toLongLong() + fields.value(12).toLongLong();
        // A voluntary context switch is the thread giving up the processor to wait. Each one is
        // counted here as one wake-up.
        for (const QByteArray &entry : status.readAll().split('\n')) {
            if (entry.startsWith("voluntary_ctxt_switches:"))
                use.wakeups = entry.mid(entry.indexOf(':') + 1).trimmed().toLongLong();
        }
        return use;
    }
    return {};
}

// The softphone front as the program runs it; ended through aboutToQuit, as at exit.
class softphone
{
public:
    // The pace is set right after construction, before `init`, so the library runs at this pace
    // from the start.
    explicit softphone(const iteratePace::intervals &pace)
        : front(std::make_unique<zov::sip>())
    {
        front->setIterateIntervals(pace);
    }
    // The zero-delay quit is queued before `exec`, so the loop ends on its first pass. `exec`
    // emits aboutToQuit before returning, so whatever the front does on that signal happens while
    // it still exists, before the reset deletes it.
    ~softphone()
    {
        QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
        QCoreApplication::exec();
        front.reset();
    }
    zov::sip *operator->() const { return front.get(); }
    zov::sip *get() const { return front.get(); }

private:
    std::unique_ptr<zov::sip> front;
};

// `QTest::qWaitFor` keeps processing events while it polls `done`, and returns false when `ms`
// runs out.
bool waitUntil(const std::function<bool()> &done, int ms = timeoutMs)
{
    return QTest::qWaitFor(done, ms);
}

struct result
{
    double cpuPercent = 0;
    double wakeupsPerSecond = 0;
    std::vector<double> latenciesMs;
};

// Returns false as soon as a stage times out. `out` may then be partly filled.
bool run(registrar &server, const iteratePace::intervals &pace, const QString &user, int seconds,
         int calls, result &out)
{
    softphone phone(pace);
    bool started = false;
    // The connection is made before `init`, so an `initialized` emitted during `init` is not
    // missed.
    QObject::connect(phone.get(), &zov::sip::initialized, [&started] { started = true; });
    phone->init(QStringLiteral("Brasmoor"), QStringLiteral("2.2.2"), QStringLiteral("bench"),
                QStringLiteral("bench"));
    if (!waitUntil([&started] { return started; }))
        return false;
    phone->createAccount(QStringLiteral("localhost"), user, registrar::password,
                         QStringLiteral("no"), QStringLiteral("udp"), server.port());
    // Registration counts as done when the registrar holds exactly one contact for this user.
    if (!waitUntil([&] { return server.contacts(user).size() == 1; }))
        return false;
    // Waits past the linger and idle intervals, plus a 200 ms margin, so the library has settled
    // at its resting pace before anything is measured.
    const auto rest = pace.linger + pace.idle + 200ms;
    QTest::qWait(int(rest.count()));

    const threadUse before = sipThreadUse();
    QTest::qWait(seconds * 1000);
    const threadUse after = sipThreadUse();
    // Tick difference divided by ticks per second gives CPU seconds, then divided by `seconds` and
    // multiplied by 100 gives percent of one core. For example, 30 ticks at 100 Hz over 30 s gives
    // 0.3 s / 30 s = 1 %.
    out.cpuPercent =
        100.0 * double(after.ticks - before.ticks) / double(sysconf(_SC_CLK_TCK)) / double(seconds);
    out.wakeupsPerSecond = double(after.wakeups - before.wakeups) / double(seconds);

    QElapsedTimer clock;
    // -1 means the call has not reached this thread yet. Otherwise it holds nanoseconds since
    // `clock.start()`.
    qint64 arrived = -1;
    QObject::connect(phone.get(), &zov::sip::callIncoming,
                     [&clock, &arrived] { arrived = clock.nsecsElapsed(); });
    libraryPeer peer(QStringLiteral("\"Bench\" <sip:300@127.0.0.1>"));
    const QString callee = QStringLiteral("sip:%1@localhost:%2").arg(user).arg(server.port());
    for (int i = 0; i < calls; ++i) {
        // The call comes at any moment of the idle pace.
        QTest::qWait(int(rest.count()) +
                     QRandomGenerator::global()->bounded(int(pace.idle.count())));
        arrived = -1;
        clock.start();
        auto call = peer.call(callee, {{QStringLiteral("X-GUID"), QStringLiteral("bench")}});
        if (!waitUntil([&arrived] { return arrived >= 0; }))
            return false;
        out.latenciesMs.push_back(double(arrived) / 1e6);
        // Waiting for Released keeps calls from overlapping, so every call starts from rest.
        call.terminate();
        if (!waitUntil([&call] { return call.state() == linphone::Call::State::Released; }))
            return false;
    }
    return true;
}

void print(const char *title, const iteratePace::intervals &pace, result r)
{
    // `r` is taken by value, so sorting leaves the caller's result untouched. With an even count
    // the upper middle is used: for 20 calls, index 10.
    std::sort(r.latenciesMs.begin(), r.latenciesMs.end());
    const double median = r.latenciesMs.empty() ? 0 : r.latenciesMs[r.latenciesMs.size() / 2];
    const double worst = r.latenciesMs.empty() ? 0 : r.latenciesMs.back();
    std::printf("%s (busy %lld ms, idle %lld ms, linger %lld ms)\n", title,
                static_cast<long long>(pace.busy.count()),
                static_cast<long long>(pace.idle.count()),
                static_cast<long long>(pace.linger.count()));
    std::printf("  SIP thread at rest: %.2f%% of one core, %.1f wake-ups/s\n", r.cpuPercent,
                r.wakeupsPerSecond);
    std::printf(
        "  incoming call to the GUI thread over %zu calls: median %.1f ms, worst %.1f ms\n\n",
        r.latenciesMs.size(), median, worst);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // A missing argument takes the default. A non-numeric one becomes 0 and is rejected below.
    const int seconds = app.arguments().value(1, QStringLiteral("30")).toInt();
    const int calls = app.arguments().value(2, QStringLiteral("20")).toInt();
    if (seconds <= 0 || calls <= 0) {
        std::fprintf(stderr, "usage: bench_sipidle [seconds] [calls]\n");
        return 2;
    }
    // The library's files and the registrar's go to folders of this run.
    QTemporaryDir home;
    // The XDG folders point into the temporary directory, so each run starts with empty library
    // and registrar files, which are removed with `home` at exit.
    for (const char *folder : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
        qputenv(folder, (home.path() + u'/' + QLatin1String(folder)).toUtf8());
    registrar server;
    const QString failure = server.start();
    if (!failure.isEmpty()) {
        std::fprintf(stderr, "bench_sipidle: the registrar did not start: %s\n",
                     qPrintable(failure));
        return 1;
    }
    // The CA file exists only once the registrar has started, so this variable is set after
    // `start`.
    qputenv("SSL_CERT_FILE", server.caFile().toLocal8Bit());

    const iteratePace::intervals adaptive{};
    const iteratePace::intervals fixed{20ms, 20ms, 0ms};
    result adaptiveResult;
    result fixedResult;
    // The adaptive run goes first, and a failure there skips the fixed run. Each run registers its
    // own user name, so the registrar's contact counts stay separate.
    if (!run(server, adaptive, QStringLiteral("adaptive"), seconds, calls, adaptiveResult) ||
        !run(server, fixed, QStringLiteral("fixed"), seconds, calls, fixedResult)) {
        std::fprintf(stderr, "bench_sipidle: the softphone did not register or take a call\n");
        return 1;
    }
    // Nothing is printed until both runs have finished.
    print("adaptive pace", adaptive, adaptiveResult);
    print("fixed pace (iterated every 20 ms throughout)", fixed, fixedResult);
    return 0;
}
