#include "headset.h"
#include "headsetrig.h"
#include "peerowner.h"

#include <QFile>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

#include <csignal>
#include <memory>

using namespace std::chrono_literals;
using zov::headset;
using zov::test::fakeHelper;
using zov::test::helperFolder;

Q_DECLARE_METATYPE(QList<HeadsetType>)

namespace {

// Collects the client's signals as text lines.
class recorder : public QObject
{
public:
    explicit recorder(headset &client)
    {
        const auto callSignal = [&](void (headset::*signal)(int), const char *name) {
            connect(&client, signal, this, [this, name](int id) {
                lines.append(QLatin1String(name) + QLatin1Char(' ') + QString::number(id));
            });
        };
        callSignal(&headset::callHold, "callHold");
        callSignal(&headset::callUnhold, "callUnhold");
        callSignal(&headset::callDisconnected, "callDisconnected");
        callSignal(&headset::callAccepted, "callAccepted");
        callSignal(&headset::callRejected, "callRejected");
        callSignal(&headset::callMuted, "callMuted");
        callSignal(&headset::callUnmuted, "callUnmuted");
        connect(&client, &headset::callOriginated, this,
                [this](const QString &number) { lines.append("callOriginated " + number); });
        connect(&client, &headset::log, this, [this](const QString &text) {
            // The links' own lines about processes and connections are not the helper's.
            if (text.contains(QLatin1String("SDK")) ||
                text.startsWith(QLatin1String("Started headset process")))
                linkLog.append(text);
            else
                lines.append("log " + text);
        });
        connect(&client, &headset::error, this, [this](const QString &text) {
            if (text.contains(QLatin1String("SDK")))
                linkErrors.append(text);
            else
                lines.append("error " + text);
        });
        const auto deviceSignal = [&](void (headset::*signal)(HeadsetType, QString),
                                      const char *name) {
            connect(&client, signal, this, [this, name](HeadsetType type, const QString &device) {
                lines.append(QLatin1String(name) + QLatin1Char(' ') + headsetTypeToString(type) +
                             QLatin1Char(' ') + device);
            });
        };
        deviceSignal(&headset::headsetConnected, "headsetConnected");
        deviceSignal(&headset::headsetRemoved, "headsetRemoved");
        deviceSignal(&headset::headsetAvailable, "headsetAvailable");
    }

    QStringList lines;
    QStringList linkLog;
    QStringList linkErrors;
};

// A client whose links for `faked` connect to helpers played by the test; the other types have
// no helper program.
struct fakedClient
{
    explicit fakedClient(const QList<HeadsetType> &faked)
        : folder(faked)
    {
        for (HeadsetType type : faked) {
            helpers[type] = std::make_unique<fakeHelper>();
            folder.options.ports[type] = helpers[type]->port();
        }
        client = std::make_unique<headset>(folder.dir.path(), folder.options);
        record = std::make_unique<recorder>(*client);
    }

    // Waits until every faked helper has its connection.
    bool connected()
    {
        return QTest::qWaitFor(
            [this] {
                for (const auto &[type, helper] : helpers)
                    if (!client->link(type)->isConnected() || !helper->connection())
                        return false;
                return true;
            },
            5000);
    }

    // Sends a line the client logs, and waits for it: everything sent before has been read.
    bool settled(HeadsetType type)
    {
        const QString mark = QStringLiteral("mark %1").arg(++marks);
        helpers[type]->send(QJsonObject{{"type", "log"}, {"text", mark}});
        return QTest::qWaitFor([&] { return record->lines.contains("log " + mark); }, 5000);
    }

    QStringList helperLines() const
    {
        QStringList lines = record->lines;
        lines.removeIf([](const QString &line) { return line.startsWith("log mark"); });
        return lines;
    }

    helperFolder folder;
    std::map<HeadsetType, std::unique_ptr<fakeHelper>> helpers;
    std::unique_ptr<headset> client;
    std::unique_ptr<recorder> record;
    int marks = 0;
};

} // namespace

class tst_headset : public QObject
{
    Q_OBJECT

private slots:
    void typeTexts();
    void enableHeadset_data();
    void enableHeadset();
    void missingHelperIsNotRestarted();
    void requestsReachEnabledLinksWithAHeadset();
    void helperMessages_data();
    void helperMessages();
    void pingsWhileConnected();
    void helperKilledAndRestarted();
    void foreignPortHolderIsNotTrusted();
    void otherInstancesHelperIsWaitedFor();
    void ownHelperIsTrusted();
    void webPageCannotTakeTheHelper();
};

void tst_headset::typeTexts()
{
    const QList<std::tuple<HeadsetType, QString, QString>> table{
        {HeadsetType::None, "None", "Unknown"},
        {HeadsetType::AutoDetect, "Unknown", "Unknown"},
        {HeadsetType::Epos, "EPOS", "tandro"},
        {HeadsetType::Jabra, "Jabra", "kelvor"},
        {HeadsetType::Plantronics, "Plantronics", "sorvin"},
        {HeadsetType::Yealink, "Yealink", "ubrel"},
        {HeadsetType(17), "Unknown", "Unknown"},
    };
    for (const auto &[type, text, file] : table) {
        QCOMPARE(headsetTypeToString(type), text);
        QCOMPARE(headsetTypeToProcessFileName(type), file);
    }
}

void tst_headset::enableHeadset_data()
{
    QTest::addColumn<HeadsetType>("type");
    QTest::addColumn<QList<HeadsetType>>("enabled");
    QTest::newRow("auto-detect") << HeadsetType::AutoDetect << headset::linkedTypes();
    QTest::newRow("none") << HeadsetType::None << QList<HeadsetType>{};
    QTest::newRow("Jabra") << HeadsetType::Jabra << QList<HeadsetType>{HeadsetType::Jabra};
    QTest::newRow("EPOS") << HeadsetType::Epos << QList<HeadsetType>{HeadsetType::Epos};
    QTest::newRow("Yealink") << HeadsetType::Yealink << QList<HeadsetType>{HeadsetType::Yealink};
}

void tst_headset::enableHeadset()
{
    QFETCH(HeadsetType, type);
    QFETCH(QList<HeadsetType>, enabled);

    helperFolder folder({});
    headset client(folder.dir.path(), folder.options);
    QCOMPARE(client.links().size(), 4);
    for (sdk *link : client.links())
        QVERIFY(!link->isEnabled());
    client.enableHeadset(HeadsetType::AutoDetect);
    client.enableHeadset(type);
    for (sdk *link : client.links())
        QCOMPARE(link->isEnabled(), enabled.contains(link->type()));
}

void tst_headset::missingHelperIsNotRestarted()
{
    // Only the Jabra helper is installed: each of the others is reported once and never tried
    // again, while the Jabra link connects and works.
    helperFolder folder({HeadsetType::Jabra});
    headset client(folder.dir.path(), folder.options);
    recorder record(client);
    QCOMPARE(client.link(HeadsetType::Jabra)->program(), folder.dir.filePath("kelvor"));
    QCOMPARE(client.link(HeadsetType::Epos)->program(), folder.dir.filePath("tandro"));
    QTRY_VERIFY(record.lines.contains("headsetConnected Jabra protocol"));
    QTest::qWait(20 * int(folder.options.timing.restartDelay.count()));
    // A loaded machine may start the Jabra helper after the short connect delay: its refused
    // connection is retried and is no part of this check.
    QCOMPARE(record.linkErrors.filter("not installed"),
             (QStringList{"SDK process not installed: " + folder.dir.filePath("tandro"),
                          "SDK process not installed: " + folder.dir.filePath("sorvin"),
                          "SDK process not installed: " + folder.dir.filePath("ubrel")}));
    for (HeadsetType type : {HeadsetType::Epos, HeadsetType::Plantronics, HeadsetType::Yealink}) {
        QCOMPARE(client.link(type)->processState(), QProcess::NotRunning);
        QVERIFY(!client.link(type)->isConnected());
    }
    QCOMPARE(record.linkLog.filter("Started headset process").size(), 1);
}

void tst_headset::requestsReachEnabledLinksWithAHeadset()
{
    fakedClient rig({HeadsetType::Epos, HeadsetType::Jabra});
    QVERIFY(rig.connected());
    // The links' own helper programs found the ports taken and ended with code 1.
    QTRY_VERIFY(rig.record->linkLog.contains("SDK process finished: EPOS status: 1"));
    fakeHelper &epos = *rig.helpers[HeadsetType::Epos];
    fakeHelper &jabra = *rig.helpers[HeadsetType::Jabra];

    // Enabled, but no helper has reported a headset yet.
    rig.client->enableHeadset(HeadsetType::AutoDetect);
    rig.client->setCallIncoming(101);

    jabra.send(QJsonObject{{"type", "headsetConnected"}, {"name", "Jabra Evolve"}});
    QVERIFY(rig.settled(HeadsetType::Jabra));
    QVERIFY(rig.client->link(HeadsetType::Jabra)->isDeviceConnected());
    rig.client->setCallActivate(102);
    QTRY_COMPARE(jabra.requests, QStringList{"callActivate 102"});

    // Only the enabled link with a headset gets requests.
    epos.send(QJsonObject{{"type", "headsetConnected"}, {"name", "EPOS"}});
    QVERIFY(rig.settled(HeadsetType::Epos));
    rig.client->enableHeadset(HeadsetType::Epos);
    rig.client->setCallHold(103);
    QTRY_COMPARE(epos.requests, QStringList{"callHold 103"});

    rig.client->enableHeadset(HeadsetType::AutoDetect);
    jabra.send(QJsonObject{{"type", "headsetRemoved"}, {"name", "Jabra Evolve"}});
    QVERIFY(rig.settled(HeadsetType::Jabra));
    rig.client->setCallUnhold(104);
    rig.client->setCallRemoteHangup(105);
    QTRY_COMPARE(epos.requests,
                 (QStringList{"callHold 103", "callUnhold 104", "callRemoteHangup 105"}));

    // The same request to the others than one.
    jabra.send(QJsonObject{{"type", "headsetConnected"}, {"name", "Jabra Evolve"}});
    QVERIFY(rig.settled(HeadsetType::Jabra));
    rig.client->sendRequest("callLocalAnswer", 106, rig.client->link(HeadsetType::Epos));
    rig.client->setCallMicrophoneMute(107);
    QTRY_COMPARE(jabra.requests, (QStringList{"callActivate 102", "callLocalAnswer 106",
                                              "callMicrophoneMute 107"}));
    QTRY_COMPARE(epos.requests.last(), "callMicrophoneMute 107");
    QCOMPARE(epos.requests.size(), 4);

    // A link that lost its helper drops the request and says so.
    QSignalSpy errors(rig.client->link(HeadsetType::Jabra), &sdk::error);
    jabra.connection()->abort();
    QTRY_VERIFY(!rig.client->link(HeadsetType::Jabra)->isConnected());
    rig.client->link(HeadsetType::Jabra)->sendRequest("callIncoming", 108);
    QVERIFY(errors.contains(QVariantList{"SDK process not running"}));
}

void tst_headset::helperMessages_data()
{
    QTest::addColumn<QList<QByteArray>>("reads");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QStringList>("expected");

    using bytes = QList<QByteArray>;
    QTest::newRow("accepted") << bytes{R"({"callId":101,"type":"callAccepted"})"} << true
                              << QStringList{"callAccepted 101"};
    QTest::newRow("accepted, disabled")
        << bytes{R"({"callId":101,"type":"callAccepted"})"} << false << QStringList{};
    QTest::newRow("every call message")
        << bytes{R"({"callId":1,"type":"callDisconnected"}{"callId":2,"type":"callRejected"})"
                 R"({"callId":3,"type":"callHold"}{"callId":4,"type":"callUnhold"})"
                 R"({"callId":5,"type":"callMuted"}{"callId":6,"type":"callUnmuted"})"}
        << true << QStringList{"callDisconnected 1", "callRejected 2", "callHold 3",
                               "callUnhold 4",       "callMuted 5",    "callUnmuted 6"};
    QTest::newRow("no call id") << bytes{R"({"type":"callAccepted"})"} << true
                                << QStringList{"callAccepted -1"};
    QTest::newRow("originated") << bytes{R"({"number":"+4930 123","type":"callOriginated"})"}
                                << true << QStringList{"callOriginated +4930 123"};
    // A disabled link presses no buttons, that one neither.
    QTest::newRow("originated, disabled")
        << bytes{R"({"number":"555","type":"callOriginated"})"} << false << QStringList{};
    QTest::newRow("devices, whatever the link is enabled for")
        << bytes{R"({"name":"Evolve 65","type":"headsetConnected"})"
                 R"({"name":"x","type":"headsetAvailable"}{"name":"y","type":"headsetRemoved"})"}
        << false
        << QStringList{"headsetConnected Jabra Evolve 65", "headsetAvailable Jabra x",
                       "headsetRemoved Jabra y"};
    QTest::newRow("log and error") << bytes{R"({"text":"a}{b","type":"log"})"
                                            R"({"text":"broken","type":"error"})"}
                                   << false << QStringList{"log a}{b", "error broken"};
    QTest::newRow("split across reads") << bytes{R"({"callId":7,"type":"callAcc)",
                                                 R"(epted"}{"callId":8,)", R"("type":"callMuted"})"}
                                        << true << QStringList{"callAccepted 7", "callMuted 8"};
    QTest::newRow("older framing") << bytes{R"([{"callId":9,"type":"callHold"},{"callId":10,)"
                                            R"("type":"callUnhold"}])"}
                                   << true << QStringList{"callHold 9", "callUnhold 10"};
    QTest::newRow("ignored") << bytes{R"({"type":"pong"}{"type":"CallAccepted","callId":1})"
                                      R"({"callId":2}{"type":"unknown"}not json)"}
                             << true << QStringList{};
    QTest::newRow("a broken object costs only itself")
        << bytes{R"({"callId":11,"type":"callAccepted",}{"callId":12,"type":"callMuted"})"} << true
        << QStringList{"callMuted 12"};
}

void tst_headset::helperMessages()
{
    QFETCH(QList<QByteArray>, reads);
    QFETCH(bool, enabled);
    QFETCH(QStringList, expected);

    fakedClient rig({HeadsetType::Jabra});
    QVERIFY(rig.connected());
    rig.client->enableHeadset(enabled ? HeadsetType::Jabra : HeadsetType::Epos);
    QSignalSpy readsDone(rig.client->link(HeadsetType::Jabra), &sdk::socketReadyRead);
    for (const QByteArray &read : reads) {
        // Each part arrives as a read of its own.
        const qsizetype before = readsDone.size();
        rig.helpers[HeadsetType::Jabra]->send(read);
        QVERIFY(QTest::qWaitFor([&] { return readsDone.size() > before; }, 5000));
    }
    QVERIFY(rig.settled(HeadsetType::Jabra));
    QCOMPARE(rig.helperLines(), expected);
}

void tst_headset::pingsWhileConnected()
{
    fakedClient rig({HeadsetType::Plantronics});
    QVERIFY(rig.connected());
    QTRY_VERIFY(rig.helpers[HeadsetType::Plantronics]->pings >= 3);
    QCOMPARE(rig.helpers[HeadsetType::Plantronics]->requests, QStringList());
}

void tst_headset::helperKilledAndRestarted()
{
    helperFolder folder({HeadsetType::Epos, HeadsetType::Jabra});
    auto client = std::make_unique<headset>(folder.dir.path(), folder.options);
    recorder record(*client);
    sdk *jabra = client->link(HeadsetType::Jabra);
    QTRY_VERIFY(record.lines.contains("headsetConnected Jabra protocol"));
    QTRY_VERIFY(record.lines.contains("headsetConnected EPOS protocol"));
    client->enableHeadset(HeadsetType::Jabra);
    client->setCallIncoming(101);
    QTRY_VERIFY(record.lines.contains("log callIncoming 101"));

    const qint64 first = jabra->processId();
    QVERIFY(first > 0);
    ::kill(pid_t(first), SIGKILL);
    QTRY_VERIFY(!jabra->isConnected());
    QTRY_VERIFY(jabra->isConnected() && jabra->processId() != first);
    QCOMPARE(record.linkLog.filter("Started headset process: Jabra").size(), 2);
    // The device flag outlived the helper; the new helper takes requests at once.
    QVERIFY(jabra->isDeviceConnected());
    client->setCallIncoming(102);
    QTRY_VERIFY(record.lines.contains("log callIncoming 102"));
    // The EPOS helper did not notice.
    QCOMPARE(record.linkLog.filter("Started headset process: EPOS").size(), 1);

    // Ending the client ends the helpers.
    const qint64 second = jabra->processId();
    const qint64 epos = client->link(HeadsetType::Epos)->processId();
    client.reset();
    QCOMPARE(::kill(pid_t(second), 0), -1);
    QCOMPARE(::kill(pid_t(epos), 0), -1);
}

void tst_headset::foreignPortHolderIsNotTrusted()
{
    // What holds the port is taken for another user's: the link says so and drops the
    // connection before reading anything, and asks again only after the long delay.
    fakeHelper holder;
    connect(&holder, &fakeHelper::accepted, &holder, [&holder] {
        holder.send(R"({"name":"x","type":"headsetConnected"}{"callId":5,"type":"callAccepted"})"
                    R"({"number":"900","type":"callOriginated"})");
    });
    helperFolder folder({HeadsetType::Jabra});
    folder.options.ports[HeadsetType::Jabra] = holder.port();
    folder.options.ownPeer = [](const QTcpSocket &) { return false; };
    folder.options.timing.foreignHolderDelay = 1s;
    headset client(folder.dir.path(), folder.options);
    recorder record(client);
    client.enableHeadset(HeadsetType::AutoDetect);
    QTRY_VERIFY(record.linkErrors.contains(
        QStringLiteral("Headset Jabra SDK port %1 is held by another user's process")
            .arg(holder.port())));
    QTest::qWait(10 * int(folder.options.timing.restartDelay.count()));
    QCOMPARE(holder.connectionCount(), 1);
    QVERIFY(!client.link(HeadsetType::Jabra)->isConnected());
    QVERIFY(!client.link(HeadsetType::Jabra)->isDeviceConnected());
    QCOMPARE(record.lines, QStringList());
    client.setCallIncoming(101);
    // After the long delay the link looks again, and finds the same.
    QTRY_COMPARE(holder.connectionCount(), 2);
    QCOMPARE(record.lines, QStringList());
    QCOMPARE(holder.requests, QStringList());
}

// Another instance of the program has its helper on the port, with a token of its own: the link's
// helper ends at once (port taken), and that helper drops the link after its greeting. The link
// waits as for a foreign holder instead of starting a helper every few seconds for as long as the
// other instance runs, and says so once.
void tst_headset::otherInstancesHelperIsWaitedFor()
{
    helperFolder folder({HeadsetType::Jabra});
    const QString program = folder.dir.filePath(headsetTypeToProcessFileName(HeadsetType::Jabra));
    const ushort port = zov::test::freePort();
    folder.options.ports[HeadsetType::Jabra] = port;
    QProcess other;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("ZOV_HELPER_PORT", QString::number(port));
    environment.insert("ZOV_HELPER_TOKEN", "0f1e2d3c4b5a69788796a5b4c3d2e1f0");
    other.setProcessEnvironment(environment);
    other.start(program, {});
    QVERIFY(other.waitForStarted());
    const auto endOther = qScopeGuard([&other] {
        other.kill();
        other.waitForFinished();
    });
    QVERIFY(QTest::qWaitFor(
        [port] {
            QTcpSocket probe;
            probe.connectToHost(QHostAddress::LocalHost, port);
            return probe.waitForConnected(100);
        },
        10000));

    headset client(folder.dir.path(), folder.options);
    recorder record(client);
    client.enableHeadset(HeadsetType::Jabra);
    const QString refusal = QStringLiteral("Headset Jabra SDK port %1 is held by a helper that "
                                           "serves another instance of the program")
                                .arg(port);
    const auto starts = [&record] {
        return record.linkLog.filter("Started headset process").size();
    };
    QTRY_VERIFY_WITH_TIMEOUT(record.linkLog.contains(refusal) || starts() > 1, 10000);
    QCOMPARE(starts(), 1);
    // Then nothing more for many restart delays: no start, no connection, no line.
    const QStringList seen = record.linkLog;
    const QStringList errors = record.linkErrors;
    QTest::qWait(20 * int(folder.options.timing.restartDelay.count()));
    QCOMPARE(record.linkLog, seen);
    QCOMPARE(record.linkErrors, errors);
    QCOMPARE(record.linkLog.filter(refusal).size(), 1);
    QVERIFY(!client.link(HeadsetType::Jabra)->isConnected());
    QCOMPARE(record.lines, QStringList());
    QCOMPARE(other.state(), QProcess::Running);
}

void tst_headset::ownHelperIsTrusted()
{
    fakeHelper helper;
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, helper.port());
    QVERIFY(socket.waitForConnected(5000));
    QVERIFY(zov::peerIsOwnUser(socket));
}

// The helper that a link starts serves that link alone: each start hands it a fresh token of the
// link's own making in its environment, never on its command line (nor one from the program's
// environment), and the helper takes it out of its environment at once, where whatever it starts
// would inherit it. A web page in the user's browser that posts a request to the helper's port is
// dropped, and the headset's button presses keep reaching the program.
void tst_headset::webPageCannotTakeTheHelper()
{
    qputenv("ZOV_HELPER_TOKEN", "x");
    const auto unset = qScopeGuard([] { qunsetenv("ZOV_HELPER_TOKEN"); });
    helperFolder folder({HeadsetType::Jabra});
    // The Jabra helper notes the token it was started with, then becomes the protocol helper.
    const QString program = folder.dir.filePath(headsetTypeToProcessFileName(HeadsetType::Jabra));
    const QString protocolHelper = QFile::symLinkTarget(program);
    const QString tokens = folder.dir.filePath("tokens");
    QVERIFY(QFile::remove(program));
    QFile script(program);
    QVERIFY(script.open(QIODevice::WriteOnly));
    script.write(
        QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$ZOV_HELPER_TOKEN\" >> '%1'\nexec '%2'\n")
            .arg(tokens, protocolHelper)
            .toUtf8());
    script.close();
    QVERIFY(script.setPermissions(script.permissions() | QFileDevice::ExeOwner));
    const auto startTokens = [&tokens] {
        QFile file(tokens);
        QByteArrayList lines;
        if (file.open(QIODevice::ReadOnly))
            lines = file.readAll().split('\n');
        lines.removeAll(QByteArray());
        return lines;
    };

    headset client(folder.dir.path(), folder.options);
    recorder record(client);
    client.enableHeadset(HeadsetType::Jabra);
    QTRY_VERIFY(record.lines.contains("headsetConnected Jabra protocol"));
    sdk *jabra = client.link(HeadsetType::Jabra);
    QCOMPARE(startTokens().size(), 1);
    const QByteArray token = startTokens()[0];
    QVERIFY2(QRegularExpression("^[0-9a-f]{64}$").match(QString::fromLatin1(token)).hasMatch(),
             token.constData());

    const QString process = QStringLiteral("/proc/%1/").arg(jabra->processId());
    for (const char *file : {"environ", "cmdline"}) {
        QFile shown(process + QLatin1String(file));
        QVERIFY(shown.open(QIODevice::ReadOnly));
        QVERIFY2(!shown.readAll().contains(token), file);
    }

    QNetworkAccessManager browser;
    browser.setProxy(QNetworkProxy::NoProxy);
    QNetworkRequest request(QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(jabra->port())));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("text/plain"));
    std::unique_ptr<QNetworkReply> reply(
        browser.post(request, QByteArray(R"({"callId":5,"type":"callMicrophoneMute"})")));
    QTRY_VERIFY_WITH_TIMEOUT(reply->isFinished(), 10000);
    QCOMPARE(reply->error(), QNetworkReply::RemoteHostClosedError);

    // The helper's headset reports the mute as a button press, to its current client.
    client.setCallMicrophoneMute(7);
    QTRY_VERIFY(record.lines.contains("callMuted 7"));
    QVERIFY(!record.lines.contains("callMuted 5"));
    QVERIFY(jabra->isConnected());

    // The next start has a token of its own.
    ::kill(pid_t(jabra->processId()), SIGKILL);
    QTRY_COMPARE(startTokens().size(), 2);
    QCOMPARE(startTokens()[1].size(), 64);
    QVERIFY(startTokens()[1] != token);
}

QTEST_GUILESS_MAIN(tst_headset)
#include "tst_headset.moc"
