// Start-up benchmark: starts a bare Qt Quick Controls window and the program, in turns, under a
// private Xvfb and session bus, and times each start from launch to the first frame the window
// draws (both write a line per frame on standard error when ZOV_PRINT_FRAMES is set). Prints the
// median of each, their ratio and the resident memory at the first frame and once settled. Both
// also print their processor time up to the first frame (main thread and whole process), which a
// busy machine sways far less than the wall clock: the medians of those and their ratio follow.
//
// bench_startup [--runs N] [--settle MS] [--bare PATH] [--program PATH]
//
// Each program keeps one home folder for all its starts, as a user does, so the runs after the
// first find warm caches; the first start of each is shown apart and not counted.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <optional>

namespace {

constexpr int startTimeoutMs = 60000;
constexpr double goal = 1.5;

QTextStream &out()
{
    static QTextStream stream(stdout);
    return stream;
}

struct sample
{
    double ms = 0;
    qint64 rssAtFrameKb = 0;
    qint64 rssSettledKb = 0;
    double mainCpuMs = 0;
    double processCpuMs = 0;
};

// Reads "cpu main <ns> process <ns>" from what the program printed.
void readProcessorTime(const QByteArray &printed, sample &into)
{
    const qsizetype at = printed.indexOf("cpu main ");
    if (at < 0)
        return;
    const QList<QByteArray> words = printed.mid(at, printed.indexOf('\n', at) - at).split(' ');
    into.mainCpuMs = words.value(2).toDouble() / 1e6;
    into.processCpuMs = words.value(4).toDouble() / 1e6;
}

qint64 residentKb(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).simplified().split(' ').value(0).toLongLong();
    }
    return 0;
}

// A helper server (Xvfb, a session bus) that prints one line once it is ready; ended with the
// benchmark.
class helper
{
public:
    ~helper()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.terminate();
            if (!m_process.waitForFinished(5000))
                m_process.kill();
            m_process.waitForFinished();
        }
    }

    // The first line it prints, or nothing when it does not start.
    std::optional<QString> start(const QString &program, const QStringList &arguments)
    {
        if (QStandardPaths::findExecutable(program).isEmpty())
            return std::nullopt;
        m_process.setStandardErrorFile(QProcess::nullDevice());
        m_process.start(program, arguments);
        QElapsedTimer clock;
        clock.start();
        while (!m_process.canReadLine()) {
            const qint64 left = 10000 - clock.elapsed();
            if (left <= 0 || !m_process.waitForReadyRead(int(left)))
                return std::nullopt;
        }
        return QString::fromLocal8Bit(m_process.readLine().trimmed());
    }

private:
    QProcess m_process;
};

struct subject
{
    QString label;
    QString path;
    QProcessEnvironment environment;
    QString log; // the end of what the last start wrote on standard error
    std::vector<sample> samples;
    std::optional<sample> cold;
};

// One start: launch, wait for the first frame, read the memory, let it settle, end it.
std::optional<sample> startOnce(subject &who, const QString &scratch, int settleMs)
{
    QTemporaryDir runtime(scratch + QStringLiteral("/runtime-XXXXXX"));
    QFile::setPermissions(runtime.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QProcessEnvironment environment = who.environment;
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());

    QProcess process;
    process.setProcessEnvironment(environment);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setReadChannel(QProcess::StandardError);
    QByteArray printed;
    // Reads what the program writes until `done` or the time is up; a full pipe would stall it.
    const auto readUntil = [&](const QElapsedTimer &clock, qint64 untilMs, auto done) {
        while (!done()) {
            const qint64 left = untilMs - clock.elapsed();
            if (left <= 0 || !process.waitForReadyRead(int(left)))
                return;
            printed += process.readAllStandardError();
        }
    };
    const QByteArray frameLine = "frameSwapped\n";
    QElapsedTimer clock;
    clock.start();
    process.start(who.path, {});
    readUntil(clock, startTimeoutMs, [&] { return printed.contains(frameLine); });
    std::optional<sample> result;
    if (printed.contains(frameLine)) {
        result = sample{clock.nsecsElapsed() / 1e6, residentKb(process.processId()), 0};
        readProcessorTime(printed, *result);
        QElapsedTimer settling;
        settling.start();
        readUntil(settling, settleMs, [] { return false; });
        result->rssSettledKb = residentKb(process.processId());
    }
    who.log = QString::fromLocal8Bit(printed.right(4000));
    process.terminate();
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished();
    }
    return result;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

QString megabytes(double kb)
{
    return QString::number(kb / 1024, 'f', 0) + QStringLiteral(" MB");
}

void report(const subject &who)
{
    std::vector<double> ms, atFrame, settled, mainCpu, processCpu;
    for (const sample &s : who.samples) {
        ms.push_back(s.ms);
        atFrame.push_back(double(s.rssAtFrameKb));
        settled.push_back(double(s.rssSettledKb));
        mainCpu.push_back(s.mainCpuMs);
        processCpu.push_back(s.processCpuMs);
    }
    QStringList each;
    for (double value : ms)
        each << QString::number(value, 'f', 0);
    out() << who.label << ": " << QString::number(median(ms), 'f', 0) << " ms"
          << " (runs: " << each.join(QLatin1Char(' ')) << "; first start "
          << QString::number(who.cold->ms, 'f', 0) << " ms)\n"
          << "    resident " << megabytes(median(atFrame)) << " at the first frame, "
          << megabytes(median(settled)) << " settled\n"
          << "    processor time to the first frame: main thread "
          << QString::number(median(mainCpu), 'f', 0) << " ms (least "
          << QString::number(*std::min_element(mainCpu.begin(), mainCpu.end()), 'f', 0)
          << " ms), process " << QString::number(median(processCpu), 'f', 0) << " ms\n";
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Times a bare Qt Quick Controls window and the program to their first frame."));
    parser.addHelpOption();
    parser.addOption({QStringLiteral("runs"), QStringLiteral("Counted starts of each."),
                      QStringLiteral("n"), QStringLiteral("7")});
    parser.addOption({QStringLiteral("settle"),
                      QStringLiteral("Milliseconds after the first frame before the settled "
                                     "memory is read."),
                      QStringLiteral("ms"), QStringLiteral("2000")});
    parser.addOption({QStringLiteral("bare"), QStringLiteral("The bare window program."),
                      QStringLiteral("path"), QStringLiteral(ZOV_BARE_PROGRAM)});
    parser.addOption({QStringLiteral("program"), QStringLiteral("The program."),
                      QStringLiteral("path"), QStringLiteral(ZOV_PROGRAM)});
    parser.process(app);
    const int runs = std::max(1, parser.value(QStringLiteral("runs")).toInt());
    const int settleMs = std::max(0, parser.value(QStringLiteral("settle")).toInt());

    helper display;
    const auto displayNumber = display.start(
        QStringLiteral("Xvfb"),
        {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
         QStringLiteral("0"), QStringLiteral("1280x800x24"), QStringLiteral("-nolisten"),
         QStringLiteral("tcp"), QStringLiteral("-noreset")});
    if (!displayNumber) {
        out() << "skipped: Xvfb did not start (Debian package xvfb)\n";
        return 0;
    }
    // A desktop session has a session bus; without one, D-Bus users would try to start their own.
    helper bus;
    const auto busAddress = bus.start(QStringLiteral("dbus-daemon"),
                                      {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                       QStringLiteral("--print-address=1")});

    QTemporaryDir scratch;
    QProcessEnvironment base = QProcessEnvironment::systemEnvironment();
    for (const char *name :
         {"WAYLAND_DISPLAY", "QT_QUICK_BACKEND", "XDG_CONFIG_HOME", "XDG_DATA_HOME",
          "XDG_CACHE_HOME", "XDG_STATE_HOME", "DBUS_SESSION_BUS_ADDRESS"})
        base.remove(QString::fromLatin1(name));
    base.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    base.insert(QStringLiteral("DISPLAY"), QLatin1Char(':') + *displayNumber);
    base.insert(QStringLiteral("ZOV_PRINT_FRAMES"), QStringLiteral("1"));
    if (busAddress)
        base.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), *busAddress);

    // The service addresses lead to a closed port on this machine: the login window needs no
    // service, and nothing leaves the machine; https keeps the TLS set-up of a real start.
    quint16 closedPort = 0;
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        closedPort = probe.serverPort();
    }
    const QString service = QStringLiteral("127.0.0.1:") + QString::number(closedPort);

    std::vector<subject> subjects = {
        {QStringLiteral("bare Qt Quick Controls window"),
         parser.value(QStringLiteral("bare")),
         base,
         {},
         {},
         {}},
        {QStringLiteral("program's login window"),
         parser.value(QStringLiteral("program")),
         base,
         {},
         {},
         {}},
    };
    subjects[1].environment.insert(QStringLiteral("ZOV_API_URL"),
                                   QStringLiteral("https://") + service);
    subjects[1].environment.insert(QStringLiteral("ZOV_PORTAL_URL"),
                                   QStringLiteral("https://") + service);
    subjects[1].environment.insert(QStringLiteral("ZOV_FEED_URL"),
                                   QStringLiteral("wss://") + service);
    for (size_t i = 0; i < subjects.size(); ++i) {
        const QString home = scratch.path() + QStringLiteral("/home") + QString::number(i);
        QDir().mkpath(home);
        subjects[i].environment.insert(QStringLiteral("HOME"), home);
    }

    out() << "start to first frame under Xvfb, " << runs << " counted starts each (medians)\n";
    out().flush();
    // In turns, so that a busy moment of the machine falls on both alike.
    for (int run = 0; run <= runs; ++run) {
        for (subject &who : subjects) {
            const auto result = startOnce(who, scratch.path(), settleMs);
            if (!result) {
                out() << who.label << ": no first frame within " << startTimeoutMs / 1000 << " s ("
                      << who.path << "); its standard error:\n";
                QFile log(who.log);
                if (log.open(QIODevice::ReadOnly))
                    out() << log.readAll().right(4000) << '\n';
                return 1;
            }
            if (run == 0)
                who.cold = result;
            else
                who.samples.push_back(*result);
        }
    }
    for (const subject &who : subjects)
        report(who);
    std::vector<double> bare, program, bareCpu, programCpu;
    for (const sample &s : subjects[0].samples) {
        bare.push_back(s.ms);
        bareCpu.push_back(s.mainCpuMs);
    }
    for (const sample &s : subjects[1].samples) {
        program.push_back(s.ms);
        programCpu.push_back(s.mainCpuMs);
    }
    if (median(bareCpu) > 0)
        out() << "main-thread processor time ratio: "
              << QString::number(median(programCpu) / median(bareCpu), 'f', 2) << '\n';
    const double ratio = median(program) / median(bare);
    out() << "ratio: " << QString::number(ratio, 'f', 2) << " (goal: at most "
          << QString::number(goal, 'f', 1) << (ratio <= goal ? ", met)\n" : ", not met)\n");
    return 0;
}
