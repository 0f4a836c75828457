#include "instance/qtsingleapplication.h"
#include "programservice.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <csignal>
#include <memory>

namespace {
const QString programId = QStringLiteral("zentoParleonApp2");

// A process's state letter and parent from /proc; an empty state once it is gone.
struct processStatus
{
    QByteArray name;
    QByteArray state;
    qint64 parent = 0;
};

processStatus statusOf(qint64 pid)
{
    QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // "pid (name) state parent ...": the name may hold blanks and parentheses.
    const QByteArray line = file.readAll();
    const qsizetype open = line.indexOf('(');
    const qsizetype close = line.lastIndexOf(')');
    const QList<QByteArray> rest = line.mid(close + 2).split(' ');
    if (open < 0 || close < open || rest.size() < 2)
        return {};
    return {line.mid(open + 1, close - open - 1), rest[0], rest[1].toLongLong()};
}

// The headset helper programs that the process started and that still run.
QList<qint64> helpersOf(qint64 parent)
{
    const QList<QByteArray> helpers{"sorvin", "kelvor", "tandro"};
    QList<qint64> found;
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        if (!number)
            continue;
        const processStatus status = statusOf(pid);
        if (status.parent == parent && helpers.contains(status.name) && status.state != "Z")
            found.append(pid);
    }
    return found;
}

// Gone, or a zombie that nobody reaps yet: either way it no longer runs.
bool ended(qint64 pid)
{
    const QByteArray state = statusOf(pid).state;
    return state.isEmpty() || state == "Z" || state == "X";
}
} // namespace

// Starts BrasmoorV2 with its own home folder; the test process itself is registered as an
// instance of the program, so a start of the program finds it running.
class tst_program : public QObject
{
    Q_OBJECT

public:
    explicit tst_program(QtSingleApplication &app)
        : m_app(app)
    {}

private:
    QtSingleApplication &m_app;
    QTemporaryDir m_home;
    std::unique_ptr<QProcess> m_program;

    // `runtime` empty: this test's runtime folder, where this process counts as running.
    std::unique_ptr<QProcess> start(const QStringList &arguments, const QString &runtime = {},
                                    const QProcessEnvironment &extra = {})
    {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(extra);
        if (!runtime.isEmpty())
            env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        env.insert(QStringLiteral("HOME"), m_home.path());
        env.remove(QStringLiteral("XDG_DATA_HOME"));
        env.remove(QStringLiteral("XDG_CONFIG_HOME"));
        env.remove(QStringLiteral("XDG_CACHE_HOME"));
        process->setProcessEnvironment(env);
        process->setProcessChannelMode(QProcess::MergedChannels);
        process->start(qEnvironmentVariable("ZOV_PROGRAM"), arguments);
        process->waitForStarted();
        return process;
    }

    // A runtime folder as the user's session gives one: the owner's alone.
    static void ownerOnly(const QTemporaryDir &runtime)
    {
        QFile::setPermissions(runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                  QFileDevice::ExeOwner);
    }

    // Waits for the program to end while this process keeps answering messages.
    static bool finishes(QProcess &process)
    {
        return QTest::qWaitFor([&process] { return process.state() == QProcess::NotRunning; },
                               60000) &&
               process.exitStatus() == QProcess::NormalExit;
    }

    // Whether the program is still up after it had time to decide.
    static bool keepsRunning(QProcess &process)
    {
        return !process.waitForFinished(3000) && process.state() == QProcess::Running;
    }

private slots:
    void cleanup()
    {
        if (m_program) {
            m_program->kill();
            m_program->waitForFinished();
            m_program.reset();
        }
    }

    void secondStartForwardsLinkAndEnds()
    {
        QSignalSpy received(&m_app, &QtSingleApplication::messageReceived);
        auto second = start({QStringLiteral("tel:+46 701")});
        QTRY_COMPARE_WITH_TIMEOUT(received.size(), 1, 30000);
        QCOMPARE(received.at(0).at(0).toString(),
                 QStringLiteral(R"({"data":"%2B46701","type":"call"})"));
        QVERIFY(finishes(*second));
        QCOMPARE(second->exitCode(), 0);
    }

    void hangupFollowsCall()
    {
        QSignalSpy received(&m_app, &QtSingleApplication::messageReceived);
        auto second = start(
            {QStringLiteral("--hangup"), QStringLiteral("--call"), QStringLiteral("callto:12")});
        QTRY_COMPARE_WITH_TIMEOUT(received.size(), 2, 30000);
        QCOMPARE(received.at(0).at(0).toString(), QStringLiteral(R"({"data":"12","type":"call"})"));
        QCOMPARE(received.at(1).at(0).toString(), QStringLiteral(R"({"data":"","type":"hangup"})"));
        QVERIFY(finishes(*second));
        QCOMPARE(second->exitCode(), 0);
    }

    void unacknowledgedRequestIsReported()
    {
        // This process answers nothing while it blocks here, so the request is never
        // acknowledged.
        auto second = start({QStringLiteral("tel:5")});
        QVERIFY(second->waitForFinished(30000));
        QCOMPARE(second->exitCode(), 2);
        QVERIFY(second->readAll().contains("did not take the request"));
    }

    void killedInstanceDoesNotBlock()
    {
        QTemporaryDir runtime;
        ownerOnly(runtime);
        auto first = start({}, runtime.path());
        QVERIFY(keepsRunning(*first));
        first->kill();
        first->waitForFinished();
        m_program = start({}, runtime.path());
        QVERIFY(keepsRunning(*m_program));
    }

    void commandLineLoginRunsTheChainOnEachConnection()
    {
        zov::test::programService service;
        QVERIFY(service.started());
        zov::test::standInExchange &exchange = service.exchange();

        QTemporaryDir runtime;
        ownerOnly(runtime);
        // The password comes on standard input, where other local users cannot read it.
        m_program = start(service.loginArguments(), runtime.path(), service.environment());
        m_program->write(service.passwordLine());
        m_program->closeWriteChannel();

        const auto firstRow = [&exchange](const QString &path, int from = 0) {
            const auto requests = exchange.requests();
            for (int row = from; row < requests.size(); ++row) {
                if (requests[row].path == path)
                    return row;
            }
            return -1;
        };
        // Contacts, then what needs the users, then what needs the permissions.
        const QStringList chain = {QStringLiteral("/color"), QStringLiteral("/user/contacts"),
                                   QStringLiteral("/user/101/acl/permission"),
                                   QStringLiteral("/company/cfc")};
        const auto verifyChainFrom = [&](int from) {
            for (int i = 1; i < chain.size(); ++i) {
                const int before = firstRow(chain[i - 1], from);
                QVERIFY2(before >= from && before < firstRow(chain[i], from), qPrintable(chain[i]));
            }
        };

        QTRY_VERIFY_WITH_TIMEOUT(firstRow(QStringLiteral("/sound/tts/language")) >= 0, 60000);
        QVERIFY(firstRow(QStringLiteral("/oauth2/user-credentials")) < firstRow(chain[0]));
        verifyChainFrom(0);
        QVERIFY(firstRow(QStringLiteral("/unread")) > firstRow(QStringLiteral("/color")));
        QVERIFY(firstRow(QStringLiteral("/parleon/v2/x86/stable/new_version_updater.php")) >= 0);

        // The service closes the feed; the program takes a new token, connects again, and the
        // chain runs once more.
        const int cut = int(exchange.requests().size());
        exchange.closeUnauthorized();
        QTRY_VERIFY_WITH_TIMEOUT(firstRow(QStringLiteral("/sound/tts/language"), cut) >= 0, 60000);
        QVERIFY(firstRow(QStringLiteral("/oauth2/refresh-token"), cut) >= cut);
        verifyChainFrom(cut);
        QCOMPARE(exchange.feedClientCount(), 1);
        QVERIFY(m_program->state() == QProcess::Running);
    }

    // Told to end by a signal, as a desktop logout ends programs, the program ends as from its
    // menu even where closing the window only minimizes it: a normal exit, the settings written,
    // the helpers stopped.
    void endsOnSignalAsFromItsMenu()
    {
        zov::test::programService service;
        QVERIFY(service.started());
        // Where the settings files go for this home folder.
        const QString folder = m_home.filePath(QStringLiteral(".local/share/BrasmoorV2"));
        QVERIFY(QDir().mkpath(folder));
        const QString local = folder + QStringLiteral("/localSettings.json");
        QFile shared(folder + QStringLiteral("/sharedSettings.json"));
        QVERIFY(shared.open(QIODevice::WriteOnly | QIODevice::Truncate));
        const QString login = service.exchange().account().value(u"username").toString();
        shared.write(QJsonDocument(QJsonObject{{QStringLiteral("users"),
                                                QJsonArray{QJsonObject{
                                                    {QStringLiteral("login"), login},
                                                    {QStringLiteral("appMinimizeOnClose"), true}}}},
                                               {QStringLiteral("lastSelectedLogin"), login}})
                         .toJson());
        shared.close();

        QTemporaryDir runtime;
        ownerOnly(runtime);
        m_program = start(service.loginArguments(), runtime.path(), service.environment());
        m_program->write(service.passwordLine());
        m_program->closeWriteChannel();
        const qint64 pid = m_program->processId();
        QTRY_COMPARE_WITH_TIMEOUT(helpersOf(pid).size(), 3, 30000);
        const QList<qint64> helpers = helpersOf(pid);
        const auto requested = [&service](const QString &path) {
            const auto requests = service.exchange().requests();
            return std::any_of(requests.cbegin(), requests.cend(),
                               [&path](const auto &request) { return request.path == path; });
        };
        QTRY_VERIFY_WITH_TIMEOUT(requested(QStringLiteral("/sound/tts/language")), 60000);
        // Whatever the login wrote goes: what is there after the signal, the quit wrote.
        QFile::remove(local);

        QCOMPARE(::kill(pid_t(pid), SIGTERM), 0);
        QVERIFY(finishes(*m_program));
        QCOMPARE(m_program->exitCode(), 0);
        for (qint64 helper : helpers)
            QVERIFY2(ended(helper), qPrintable(QString::number(helper)));
        QVERIFY(QFile::exists(local));
        QVERIFY(m_program->readAll().contains("quit by signal"));
    }

    // A program that dies without a word (killed, crashed) takes its helpers with it: they hold
    // the headset and their ports, and would otherwise wait out their idle time.
    void helpersEndWithAKilledProgram()
    {
        QTemporaryDir runtime;
        ownerOnly(runtime);
        m_program = start({}, runtime.path());
        const qint64 pid = m_program->processId();
        QTRY_COMPARE_WITH_TIMEOUT(helpersOf(pid).size(), 3, 30000);
        const QList<qint64> helpers = helpersOf(pid);
        m_program->kill();
        QVERIFY(m_program->waitForFinished());
        // Well within the helpers' own idle time of 30 seconds.
        for (qint64 helper : helpers)
            QTRY_VERIFY_WITH_TIMEOUT(ended(helper), 5000);
    }

    void runScriptNamesAMissingDisplay()
    {
        QProcess script;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(QString::fromLatin1(name));
        script.setProcessEnvironment(env);
        script.start(QStringLiteral(ZOV_SOURCE_DIR "/scripts/run"), {});
        QVERIFY(script.waitForFinished(10000));
        QCOMPARE(script.exitCode(), 1);
        QVERIFY(script.readAllStandardError().contains("no display found"));
    }

    void forcestartBypassesTheGuard_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("runs");
        QTest::newRow("first argument") << QStringList{QStringLiteral("forcestart")} << true;
        QTest::newRow("second argument")
            << QStringList{QStringLiteral("-u"), QStringLiteral("a"), QStringLiteral("forcestart")}
            << false;
    }

    void forcestartBypassesTheGuard()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, runs);
        m_program = start(arguments);
        QVERIFY(m_program->waitForStarted());
        if (runs) {
            QVERIFY(keepsRunning(*m_program));
        } else {
            QVERIFY(finishes(*m_program));
            QCOMPARE(m_program->exitCode(), 0);
        }
    }
};

int main(int argc, char *argv[])
{
    // A runtime folder of this test's own, as the user's session would give the program.
    QTemporaryDir runtime;
    QFile::setPermissions(runtime.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    QtSingleApplication app(programId, argc, argv);
    if (app.isRunning())
        qFatal("another instance runs in this test's runtime folder");
    tst_program test(app);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_program.moc"
