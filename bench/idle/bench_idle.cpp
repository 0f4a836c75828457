// bench_idle [seconds] [settle-seconds]: what the program costs while nothing happens.
//
// Starts a private Xvfb and the stand-in exchange with the demo company, starts the program
// logged in as the demo user, waits for the session start chain and a settling time, then
// measures `seconds` (default 60) of nothing happening, once with nothing unread and once with
// the demo's unread counters, whose dots bounce now and then: CPU time and voluntary context
// switches (wake-ups) of every thread from /proc/<pid>/task, and the frames the window draws (the
// program prints one line per frame when ZOV_PRINT_FRAMES is set). A bare Qt Quick window (this
// program with --bare-window) is measured the same way beside it.
#include "standinexchange.h"
#include "standinlogin.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QJsonObject>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <map>
#include <unistd.h>

namespace {

// Only the nothing-unread run is checked against this in main. Its CPU time, summed over every
// thread, must stay below this share of one core, with no frames drawn.
constexpr double goalCorePercent = 1.0;

// One thread's counters as read from /proc. Ticks are user plus system CPU time in clock ticks,
// and wakeups are the voluntary context switches. measure turns two samples into differences.
struct threadSample
{
    QString name;
    qint64 ticks = 0;
    qint64 wakeups = 0;
};

using processSample = std::map<int, threadSample>;

// Reads each thread of the process from /proc/<pid>/task, keyed by thread id. A thread whose stat
// or status file cannot be opened, for instance because it ended between the listing and the read,
// is left out.
processSample sample(qint64 pid)
{
    processSample threads;
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    for (const QString &tid : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile stat(tasks.filePath(tid + QStringLiteral("/stat")));
        QFile status(tasks.filePath(tid + QStringLiteral("/status")));
        if (!stat.open(QIODevice::ReadOnly) || !status.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        // The name lies between the first '(' and the last ')', since a thread name can itself
        // contain spaces or parentheses. Splitting only after the last ')' keeps the field
        // positions fixed.
        const int open = line.indexOf('(');
        const int close = line.lastIndexOf(')');
        // After the name: state is field 3, utime field 14 and stime field 15.
        const QList<QByteArray> fields = line.mid(close + 2).split(' ');
        threadSample thread;
        thread.name = QString::fromUtf8(line.mid(open + 1, close - open - 1));
        // The text after ") " starts at field 3, so field n sits at index n - 3: utime (field 14)
        // at 11 and stime (field 15) at 12. A missing field reads as 0 through value().
        thread.ticks = fields.value(11).toLongLong() + fields.value(12).toLongLong();
        for (const QByteArray &entry : status.readAll().split('\n')) {
            // This count rises each time the thread gives up the CPU of its own accord, for
            // instance to sleep or wait, so it stands for wake-ups.
            if (entry.startsWith("voluntary_ctxt_switches:"))
                thread.wakeups = entry.mid(entry.indexOf(':') + 1).trimmed().toLongLong();
        }
        threads[tid.toInt()] = thread;
    }
    return threads;
}

// The result of one measured run. threads is sorted by CPU ticks, highest first, and ok is false
// when the child stopped running before the time was up.
struct measurement
{
    QString title;
    std::vector<threadSample> threads; // differences over the measured time
    qint64 frames = 0;
    double seconds = 0;
    bool ok = false;

    // Ticks divided by clock ticks per second give CPU seconds; divided by wall seconds and times
    // 100, they give the share of one core. For example, 30 ticks at 100 ticks per second over 60
    // s are 0.3 s, or 0.5%.
    double percent(qint64 ticks) const
    {
        return 100.0 * double(ticks) / double(sysconf(_SC_CLK_TCK)) / seconds;
    }
    qint64 totalTicks() const
    {
        qint64 sum = 0;
        for (const auto &t : threads)
            sum += t.ticks;
        return sum;
    }
};

// The child's frame lines read so far.
qint64 countFrames(QProcess &child, QByteArray &pending)
{
    // Appends the child's new stderr output to pending and counts the whole "frameSwapped" lines
    // in it. It then keeps only the text after the last newline, so a line split across two reads
    // is counted once it is complete.
    pending += child.readAllStandardError();
    qint64 frames = 0;
    int at = 0;
    while ((at = pending.indexOf("frameSwapped\n", at)) >= 0) {
        ++frames;
        // 13 is the length of "frameSwapped\n".
        at += 13;
    }
    // With no newline at all, lastIndexOf gives -1, so the whole text stays pending.
    pending = pending.mid(std::max<qsizetype>(0, pending.lastIndexOf('\n') + 1));
    return frames;
}

measurement measure(const QString &title, QProcess &child, int seconds)
{
    measurement result;
    result.title = title;
    QByteArray pending;
    // This first call throws away the frame lines printed before the measurement starts.
    countFrames(child, pending);
    const processSample before = sample(child.processId());
    QElapsedTimer clock;
    clock.start();
    qint64 frames = 0;
    // Waits in 200 ms steps, which also run this process's event loop so the child's stderr keeps
    // being read. The loop ends early if the child exits.
    while (clock.elapsed() < seconds * 1000 && child.state() == QProcess::Running) {
        QTest::qWait(200);
        frames += countFrames(child, pending);
    }
    const processSample after = sample(child.processId());
    result.seconds = double(clock.elapsed()) / 1000.0;
    result.ok = child.state() == QProcess::Running;
    result.frames = frames;
    // Threads are matched by id. One started during the run has no earlier sample and keeps its
    // whole count; one that ended before the second sample is not in after and is not listed.
    for (const auto &[tid, end] : after) {
        const auto start = before.find(tid);
        threadSample delta = end;
        if (start != before.end()) {
            delta.ticks -= start->second.ticks;
            delta.wakeups -= start->second.wakeups;
        }
        // The id is appended because several threads can share a name.
        delta.name += QStringLiteral(" [%1]").arg(tid);
        result.threads.push_back(delta);
    }
    std::sort(result.threads.begin(), result.threads.end(),
              [](const auto &a, const auto &b) { return a.ticks > b.ticks; });
    return result;
}

void print(const measurement &m)
{
    // ENDED EARLY marks a run whose ok is false.
    std::printf("%s, %.1f s%s\n", qPrintable(m.title), m.seconds, m.ok ? "" : " (ENDED EARLY)");
    std::printf("  %-32s %9s %8s %9s %10s\n", "thread", "CPU ms", "% core", "wake-ups",
                "wake-ups/s");
    const double msPerTick = 1000.0 / double(sysconf(_SC_CLK_TCK));
    qint64 wakeups = 0;
    int quiet = 0;
    for (const auto &t : m.threads) {
        wakeups += t.wakeups;
        // Threads with neither CPU time nor wake-ups only add to the closing count line; the total
        // row still sums every thread.
        if (t.ticks == 0 && t.wakeups == 0) {
            ++quiet;
            continue;
        }
        std::printf("  %-32s %9.0f %8.2f %9lld %10.1f\n", qPrintable(t.name), t.ticks * msPerTick,
                    m.percent(t.ticks), static_cast<long long>(t.wakeups),
                    double(t.wakeups) / m.seconds);
    }
    std::printf("  %-32s %9.0f %8.2f %9lld %10.1f\n", "total", m.totalTicks() * msPerTick,
                m.percent(m.totalTicks()), static_cast<long long>(wakeups),
                double(wakeups) / m.seconds);
    std::printf("  (%d more threads without CPU time or wake-ups)\n", quiet);
    std::printf("  frames drawn: %lld\n\n", static_cast<long long>(m.frames));
    std::fflush(stdout);
}

// A private X server on a free display; its number comes back on the pipe of -displayfd.
bool startXvfb(QProcess &xvfb, QString &display)
{
    // With -displayfd 1, Xvfb picks a free display number itself and writes it, followed by a
    // newline, to its standard output. -nolisten tcp keeps it to local connections.
    xvfb.start(QStringLiteral("Xvfb"),
               {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                QStringLiteral("0"), QStringLiteral("1280x800x24"), QStringLiteral("-nolisten"),
                QStringLiteral("tcp")});
    QByteArray out;
    QElapsedTimer clock;
    clock.start();
    // Reads for at most about 10 s, in waits of up to 500 ms, until a whole line has arrived. A
    // wait that ends without data also ends the loop.
    while (!out.contains('\n') && clock.elapsed() < 10000 && xvfb.waitForReadyRead(500))
        out += xvfb.readAllStandardOutput();
    if (!out.contains('\n'))
        return false;
    // The trimmed number becomes the DISPLAY value, for example ":99" for "99\n".
    display = QLatin1Char(':') + QString::fromLatin1(out.trimmed());
    return true;
}

QProcessEnvironment childEnvironment(const QString &display, const QString &home,
                                     const QString &runtime)
{
    // Both the program and the bare window get this environment, so they draw on the same X server
    // with the same platform plugin.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // With QT_QUICK_BACKEND removed, the child uses Qt Quick's default scene graph backend rather
    // than one set in the calling shell.
    env.remove(QStringLiteral("QT_QUICK_BACKEND"));
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    // With these unset, the XDG defaults under the temporary HOME apply, so the child reads and
    // writes none of the settings of the user running the benchmark.
    for (const char *folder : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
        env.remove(QLatin1String(folder));
    // Makes the program print a frame line for each swapped frame, which countFrames counts.
    env.insert(QStringLiteral("ZOV_PRINT_FRAMES"), QStringLiteral("1"));
    return env;
}

// Asks the process to end and kills it if it has not finished within 10 s.
void stop(QProcess &process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished();
    }
}

// The child side of --bare-window: a small fixed Qt Quick scene that prints the same frame line as
// the program. It serves as a reference for what an idle window costs.
int bareWindow(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QQmlApplicationEngine engine;
    engine.loadData("import QtQuick\n"
                    "Window { width: 944; height: 754; visible: true; color: \"#F4F6F8\"\n"
                    "  Rectangle { x: 40; y: 40; width: 200; height: 60; radius: 5;"
                    " color: \"#2F6FEB\" }\n"
                    "  Text { x: 40; y: 120; text: \"Nothing happens here\" } }\n");
    // Returns 1 when the QML did not yield a window as its first root object.
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
    if (!window)
        return 1;
    // A direct connection prints from whichever thread emits frameSwapped, so the line does not
    // wait for the GUI thread's event loop.
    QObject::connect(
        window, &QQuickWindow::frameSwapped, window, [] { std::fputs("frameSwapped\n", stderr); },
        Qt::DirectConnection);
    return app.exec();
}

// The program logged in to the stand-in's demo company, measured once its start chain is done.
bool measureProgram(const QString &title, const QString &display, int seconds, int settle,
                    bool nothingUnread, measurement &result)
{
    // HOME and XDG_RUNTIME_DIR point at fresh temporary folders, which are removed when this
    // function returns after the program is stopped. The runtime folder is made owner-only, as the
    // XDG rules require of it.
    QTemporaryDir home;
    QTemporaryDir runtime;
    QFile::setPermissions(runtime.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    zov::test::standInExchange exchange;
    zov::test::standInLogin login(exchange);
    if (!exchange.loadCompany(QStringLiteral(ZOV_STANDIN_DATA_DIR "/program-company.json")) ||
        !exchange.start()) {
        std::fprintf(stderr, "bench_idle: the stand-in exchange did not start\n");
        return false;
    }
    login.addAccount(zov::test::standInAccount::fromJson(exchange.account()));
    // Zero replies for every unread counter, so no dot has anything to show.
    if (nothingUnread) {
        exchange.setReply(
            "GET", QStringLiteral("/unread"),
            zov::test::cannedReply::json(QJsonObject{{"recording", 0},
                                                     {"voicemail", 0},
                                                     {"chatmessage", 0},
                                                     {"callhistory", 0},
                                                     {"ticket", QJsonObject{{"common_vm", 0}}}}));
    }
    // Like the real service, the stand-in keeps the feed alive.
    QTimer heartbeat;
    QObject::connect(&heartbeat, &QTimer::timeout, &exchange,
                     &zov::test::standInExchange::sendHeartbeat);
    heartbeat.start(25000);

    QProcess program;
    QProcessEnvironment env = childEnvironment(display, home.path(), runtime.path());
    env.insert(QStringLiteral("ZOV_API_URL"), exchange.apiUrl().toString());
    env.insert(QStringLiteral("ZOV_FEED_URL"), exchange.feedUrl().toString());
    env.insert(QStringLiteral("ZOV_PORTAL_URL"), exchange.apiUrl().toString());
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(ZOV_PROGRAM),
                  {QStringLiteral("-u"), exchange.account().value(u"username").toString(),
                   QStringLiteral("--password-stdin")});
    // The password goes to standard input, matching --password-stdin, and the channel is closed
    // after the newline.
    program.write(exchange.account().value(u"password").toString().toUtf8() + '\n');
    program.closeWriteChannel();
    // The start chain counts as done once the program has requested the text-to-speech language
    // list, waiting at most 60 s.
    const bool chainDone = QTest::qWaitFor(
        [&exchange] {
            return !exchange.requests("GET", QStringLiteral("/sound/tts/language")).isEmpty();
        },
        60000);
    if (!chainDone || program.state() != QProcess::Running) {
        std::fprintf(stderr, "bench_idle: the program did not finish its start chain\n%s\n",
                     program.readAllStandardError().constData());
        stop(program);
        return false;
    }
    // The settling time lets late start-up work finish before the measured time begins.
    QTest::qWait(settle * 1000);
    result = measure(title, program, seconds);
    stop(program);
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    // This is checked before any application object exists, so the child can build a
    // QGuiApplication for its window while the parent needs only a QCoreApplication.
    if (argc > 1 && qstrcmp(argv[1], "--bare-window") == 0)
        return bareWindow(argc, argv);
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // A missing argument takes the default. Text that is not a number converts to 0, which the
    // check below rejects for seconds.
    const int seconds = args.value(1, QStringLiteral("60")).toInt();
    const int settle = args.value(2, QStringLiteral("5")).toInt();
    if (seconds <= 0 || settle < 0) {
        std::fprintf(stderr, "usage: bench_idle [seconds] [settle-seconds]\n");
        return 2;
    }

    QProcess xvfb;
    QString display;
    if (!startXvfb(xvfb, display)) {
        std::fprintf(stderr, "bench_idle: Xvfb did not start\n");
        return 1;
    }
    std::printf("Idle cost under Xvfb: %d s after the session start chain and %d s to settle\n\n",
                seconds, settle);
    std::fflush(stdout);
    measurement idle;
    measurement unread;
    // The second run starts only if the first one succeeded. If either fails, Xvfb is stopped and
    // the program exits with code 1.
    if (!measureProgram(QStringLiteral("program logged in, dashboard shown, nothing unread"),
                        display, seconds, settle, true, idle) ||
        !measureProgram(QStringLiteral("program with the demo's unread counters (their dots "
                                       "bounce every 20-26 s)"),
                        display, seconds, settle, false, unread)) {
        stop(xvfb);
        return 1;
    }

    QTemporaryDir home;
    QTemporaryDir runtime;
    QFile::setPermissions(runtime.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QProcess bare;
    bare.setProcessEnvironment(childEnvironment(display, home.path(), runtime.path()));
    bare.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--bare-window")});
    // The bare window has no start chain to wait for, so it gets the settling time plus one second
    // after start.
    QTest::qWait(settle * 1000 + 1000);
    const measurement reference = measure(QStringLiteral("bare Qt Quick window"), bare, seconds);
    stop(bare);
    stop(xvfb);

    print(idle);
    print(unread);
    print(reference);
    // Only the nothing-unread run decides the goal, and the exit code is 0 whether the goal is met
    // or not.
    const bool met =
        idle.ok && idle.percent(idle.totalTicks()) < goalCorePercent && idle.frames == 0;
    std::printf("goal (nothing unread: under %.0f%% of one core in total and 0 frames): %s\n",
                goalCorePercent, met ? "met" : "NOT met");
    return 0;
}
