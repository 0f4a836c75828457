// The event feed against the stand-in exchange: the worker's framing and authentication, and the
// front's delivery in the main thread, heartbeat, reconnection and shutdown.
#include "buildconfig.h"
#include "logprobe.h"
#include "standinexchange.h"
#include "websocket.h"
#include "websocketworker.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QMetaMethod>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>

using namespace std::chrono_literals;
using zov::test::loggedData;
using zov::test::standInExchange;

namespace {

const QString token = u"eyJ0.tok-en_1"_qs;

QString eventText(const QString &name, const QJsonObject &payload)
{
    return name + u' ' + QString::fromUtf8(QJsonDocument(payload).toJson(QJsonDocument::Compact));
}

QMetaMethod signalNamed(const QObject &object, const QString &name)
{
    const QMetaObject *meta = object.metaObject();
    return meta->method(meta->indexOfSignal((name + u"(QJsonObject)"_qs).toLatin1()));
}

} // namespace

class tst_feed : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    // The worker, driven directly in the test's thread.
    void authenticatesWhenOpened();
    void frames_data();
    void frames();
    void oversizedMessageEndsTheConnection();
    void unauthorizedCloseFrame();
    void restartedWhileConnecting();
    void refusesWithoutTokenOrConnection();
    void feedAddressFromEnvironment();

    // The front with its feed thread.
    void everyEventReachesTheMainThread();
    void missedHeartbeats_data();
    void missedHeartbeats();
    void silentFeedReconnects();
    void reconnects_data();
    void reconnects();
    void retriesAfterSocketError();
    void emptyTokenStopsSupervision();
    void shutsDownOnQuit();
    void destroyedWhileConnected();

private:
    void connectWorker(websocketWorker &worker);
    std::unique_ptr<zov::websocket> connectedFront();

    std::unique_ptr<standInExchange> m_exchange;
    QStringList m_events; // "<name> <payload>" in order of arrival
};

void tst_feed::init()
{
    m_exchange = std::make_unique<standInExchange>();
    QVERIFY(m_exchange->start());
    m_events.clear();
    zov::test::clearLog();
}

void tst_feed::cleanup()
{
    m_exchange.reset();
}

void tst_feed::connectWorker(websocketWorker &worker)
{
    for (const auto &route : websocketWorker::eventTable()) {
        connect(&worker, route.signal, this, [this, name = route.name](const QJsonObject &o) {
            m_events.append(eventText(name, o));
        });
    }
    worker.setFeedUrl(m_exchange->feedUrl());
    worker.setAccessToken(token);
    worker.initialize();
    QSignalSpy authenticated(&worker, &websocketWorker::authorizationSuccess);
    worker.initConnection();
    QTRY_COMPARE(authenticated.count(), 1);
}

std::unique_ptr<zov::websocket> tst_feed::connectedFront()
{
    auto front = std::make_unique<zov::websocket>();
    front->setFeedUrl(m_exchange->feedUrl());
    // Heartbeat periods end only when a test says so, unless it shortens them itself.
    front->setHeartbeatInterval(1h);
    front->setReconnectInterval(20ms);
    front->setAccessToken(token);
    front->initialize();
    front->initConnection();
    if (!QTest::qWaitFor([&] { return front->connected(); }))
        return nullptr;
    return front;
}

void tst_feed::authenticatesWhenOpened()
{
    websocketWorker worker;
    QSignalSpy authenticated(&worker, &websocketWorker::authorizationSuccess);
    connectWorker(worker);

    const auto session = m_exchange->feedSessions().value(0);
    QVERIFY(QRegularExpression(u"^/[0-9]{3}/eyJ0\\.tok-en_1/websocket$"_qs)
                .match(session.path)
                .hasMatch());
    const QByteArray expected =
        R"(["[\"authenticate\",{\"authorization\":\"Bearer eyJ0.tok-en_1\"}]"])";
    QTRY_COMPARE(m_exchange->feedMessages(), QList<QByteArray>{expected});

    // A second "o" authenticates again.
    m_exchange->sendFrame(u"o"_qs);
    QTRY_COMPARE(m_exchange->feedMessages().size(), 2);
    QCOMPARE(m_exchange->feedMessages()[1], expected);
    QCOMPARE(authenticated.count(), 2);
    QVERIFY(!zov::test::loggedText().contains(token));
}

void tst_feed::frames_data()
{
    QTest::addColumn<QString>("frame");
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<int>("dropped");

    const QString calls = eventText(u"UserCalls"_qs, QJsonObject{{u"calls"_qs, QJsonObject()}});
    QTest::newRow("three events in order")
        << standInExchange::eventFrame({{u"UserCalls"_qs, {{u"calls"_qs, QJsonObject()}}},
                                        {u"UserStatus"_qs, {{u"id"_qs, 102}}},
                                        {u"Cdr"_qs, {{u"id"_qs, 7}}}})
        << QStringList{calls, eventText(u"UserStatus"_qs, {{u"id"_qs, 102}}),
                       eventText(u"Cdr"_qs, {{u"id"_qs, 7}})}
        << 0;
    QTest::newRow("name in other letter case")
        << standInExchange::eventFrame({{u"cdr"_qs, {}}}) << QStringList() << 0;
    QTest::newRow("unknown name") << standInExchange::eventFrame({{u"Weather"_qs, {}}})
                                  << QStringList() << 0;
    QTest::newRow("keep-alive") << "h" << QStringList() << 0;
    QTest::newRow("close, other code") << R"(c[3000,"Go away"])" << QStringList() << 0;
    QTest::newRow("not JSON") << "a[secret-payload" << QStringList() << 1;
    QTest::newRow("truncated") << R"(a["[\"Cdr\",{\"note\":\"secret-payload\"}]")" << QStringList()
                               << 1;
    QTest::newRow("element not a string") << "a[5]" << QStringList() << 1;
    QTest::newRow("name not a string") << R"(a["[5,{}]"])" << QStringList() << 1;
    QTest::newRow("payload not an object")
        << R"(a["[\"Cdr\",\"secret-payload\"]"])" << QStringList() << 1;
    QTest::newRow("bad event beside a good one")
        << R"(a["[\"Cdr\"]","[\"UserCalls\",{\"calls\":{}}]"])" << QStringList{calls} << 1;
    QTest::newRow("close frame not JSON") << "c[secret-payload" << QStringList() << 1;
}

// Every frame is a sign of life; events arrive in order, anything unusable is dropped with a log
// record that names the problem but never the frame's content.
void tst_feed::frames()
{
    QFETCH(QString, frame);
    websocketWorker worker;
    connectWorker(worker);
    QSignalSpy refused(&worker, &websocketWorker::authorizationFailed);

    m_exchange->sendFrame(frame);
    // Frames are read in order: once this one has arrived, the frame under test has been read.
    m_exchange->pushEvent(u"UserUpdate"_qs, {});
    const QString sentinel = eventText(u"UserUpdate"_qs, {});
    QTRY_VERIFY(!m_events.isEmpty() && m_events.last() == sentinel);
    m_events.removeLast();
    QTEST(m_events, "events");
    QFETCH(int, dropped);
    QTRY_COMPARE(loggedData(u"dropped feed frame"_qs).size(), dropped);
    QVERIFY(!zov::test::loggedText().contains(u"secret"_qs));
    QCOMPARE(refused.count(), 0);
    QCOMPARE(m_exchange->feedClientCount(), 1);
}

// A message above the limit ends the connection while it arrives: Qt never buffers it whole.
void tst_feed::oversizedMessageEndsTheConnection()
{
    websocketWorker worker;
    connectWorker(worker);
    worker.setMaxFrameSize(100);
    QSignalSpy closed(m_exchange.get(), &standInExchange::feedClientDisconnected);
    m_exchange->sendFrame(
        standInExchange::eventFrame({{u"Cdr"_qs, {{u"note"_qs, QString(200, u'x')}}}}));
    QTRY_COMPARE(closed.count(), 1);
    QVERIFY(m_events.isEmpty());
    QCOMPARE(loggedData(u"dropped feed frame"_qs),
             QStringList{u"message too large (100 characters)"_qs});
}

void tst_feed::unauthorizedCloseFrame()
{
    websocketWorker worker;
    connectWorker(worker);
    QSignalSpy refused(&worker, &websocketWorker::authorizationFailed);
    QSignalSpy closed(m_exchange.get(), &standInExchange::feedClientDisconnected);
    m_exchange->closeUnauthorized();
    QTRY_COMPARE(refused.count(), 1);
    QTRY_COMPARE(closed.count(), 1); // the client closed the connection itself
}

// A new connection asked for while the last one is still being made (the token refreshed just
// after a reconnection began): the half-made one is dropped without a word, as there is no peer yet
// to say goodbye to, and the new one comes up.
void tst_feed::restartedWhileConnecting()
{
    QTest::failOnWarning(QRegularExpression(u".+"_qs));
    websocketWorker worker;
    worker.setFeedUrl(m_exchange->feedUrl());
    worker.setAccessToken(token);
    worker.initialize();
    QSignalSpy errors(&worker, &websocketWorker::socketError);
    QSignalSpy authenticated(&worker, &websocketWorker::authorizationSuccess);
    worker.initConnection();
    worker.initConnection();
    QTRY_COMPARE(authenticated.count(), 1);
    QCOMPARE(errors.count(), 0);
    QCOMPARE(m_exchange->feedSessions().size(), 1);
}

void tst_feed::refusesWithoutTokenOrConnection()
{
    websocketWorker worker;
    worker.setFeedUrl(m_exchange->feedUrl());
    worker.initialize();
    worker.initConnection();
    QTRY_COMPARE(loggedData(u"access token is empty"_qs).size(), 1);

    worker.setAccessToken(token);
    QSignalSpy authenticated(&worker, &websocketWorker::authorizationSuccess);
    worker.authenticate();
    QTRY_COMPARE(loggedData(u"websocket is not connected"_qs).size(), 1);
    QCOMPARE(authenticated.count(), 0);
    QTest::qWait(50);
    QVERIFY(m_exchange->feedSessions().isEmpty());
}

// Tests and local trials point the feed at a stand-in through the environment; an address that
// would carry the token in the clear to another machine is refused.
void tst_feed::feedAddressFromEnvironment()
{
    qputenv("ZOV_FEED_URL", m_exchange->feedUrl().toEncoded());
    websocketWorker worker;
    qputenv("ZOV_FEED_URL", "ws://feed.elsewhere.example");
    websocketWorker refused;
    qunsetenv("ZOV_FEED_URL");
    QCOMPARE(refused.feedUrl(), QUrl(QString::fromUtf8(zov::build::feedUrl)));

    worker.setAccessToken(token);
    worker.initialize();
    worker.initConnection();
    QTRY_COMPARE(m_exchange->feedSessions().size(), 1);
    QCOMPARE(m_exchange->feedSessions()[0].token, token);
}

void tst_feed::everyEventReachesTheMainThread()
{
    auto front = connectedFront();
    QVERIFY(front);
    QList<std::shared_ptr<QSignalSpy>> spies;
    QList<QPair<QString, QJsonObject>> events;
    for (const auto &route : websocketWorker::eventTable()) {
        const QMetaMethod signal =
            signalNamed(*front, QString::fromLatin1(QMetaMethod::fromSignal(route.signal).name()));
        QVERIFY2(signal.isValid(), qPrintable(route.name));
        spies.append(std::make_shared<QSignalSpy>(front.get(), signal));
        events.append({route.name, {{u"n"_qs, int(events.size())}}});
    }
    QCOMPARE(events.size(), 52);
    bool inMainThread = false;
    connect(
        front.get(), &zov::websocket::cdrEvent, this,
        [&] { inMainThread = QThread::currentThread() == thread(); }, Qt::DirectConnection);

    m_exchange->pushEvents(events);
    QTRY_COMPARE(spies.last()->count(), 1);
    for (qsizetype i = 0; i < spies.size(); ++i) {
        QCOMPARE(spies[i]->count(), 1);
        QCOMPARE(spies[i]->at(0).at(0).toJsonObject(), events[i].second);
    }
    QVERIFY(inMainThread);
}

void tst_feed::missedHeartbeats_data()
{
    QTest::addColumn<int>("missesBeforeFrame");
    QTest::addColumn<int>("missesAfterFrame");
    QTest::addColumn<QStringList>("warnings");
    QTest::addColumn<int>("reconnections");

    QTest::newRow("three silent periods") << 3 << 0 << QStringList{u"1"_qs, u"2"_qs, u"3"_qs} << 1;
    QTest::newRow("a frame after two") << 2 << 1 << QStringList{u"1"_qs, u"2"_qs, u"1"_qs} << 0;
    QTest::newRow("four silent periods")
        << 4 << 0 << QStringList{u"1"_qs, u"2"_qs, u"3"_qs, u"4"_qs} << 2;
}

// Each heartbeat period without a sign of life is counted and logged; from the third on, each
// asks the worker to reconnect. Periods are ended by hand here, so nothing depends on timing.
void tst_feed::missedHeartbeats()
{
    QFETCH(int, missesBeforeFrame);
    QFETCH(int, missesAfterFrame);
    QFETCH(QStringList, warnings);
    QFETCH(int, reconnections);
    auto front = connectedFront();
    QVERIFY(front);
    const auto endPeriod = [&] { QMetaObject::invokeMethod(front.get(), "heartbeatTimeout"); };

    for (int i = 0; i < missesBeforeFrame; ++i)
        endPeriod();
    if (missesAfterFrame > 0) {
        QSignalSpy frameSeen(front.get(), &zov::websocket::userStatusEvent);
        m_exchange->pushEvent(u"UserStatus"_qs, {});
        QTRY_COMPARE(frameSeen.count(), 1); // its heartbeat came first
        for (int i = 0; i < missesAfterFrame; ++i)
            endPeriod();
    }
    QTRY_COMPARE(loggedData(u"heartbeat timed out"_qs), warnings);
    QTRY_COMPARE(loggedData(u"websocket connection seems to be lost"_qs).size(), reconnections);
    // The worker logs each connection it opens: the first one and every reconnection.
    QTRY_COMPARE(loggedData(u"websocket connection initialization"_qs).size(), 1 + reconnections);
}

void tst_feed::silentFeedReconnects()
{
    auto front = connectedFront();
    QVERIFY(front);
    QSignalSpy opened(m_exchange.get(), &standInExchange::feedClientConnected);
    // While disconnected, a period changes nothing.
    QMetaObject::invokeMethod(front.get(), "setConnectionStatus", Q_ARG(bool, false));
    QMetaObject::invokeMethod(front.get(), "heartbeatTimeout");
    QCoreApplication::processEvents();
    QVERIFY(loggedData(u"heartbeat timed out"_qs).isEmpty());
    QMetaObject::invokeMethod(front.get(), "setConnectionStatus", Q_ARG(bool, true));

    // The stand-in stays silent: the real timer, shortened, finds the feed lost.
    front->setHeartbeatInterval(20ms);
    m_exchange->sendHeartbeat(); // restarts the timer with the new period
    QTRY_VERIFY(opened.count() >= 1);
    QTRY_VERIFY(loggedData(u"websocket connection seems to be lost"_qs).size() >= 1);
    QTRY_VERIFY(front->connected());
}

void tst_feed::retriesAfterSocketError()
{
    QTcpServer closed; // a port that nobody listens on any more
    QVERIFY(closed.listen(QHostAddress::LocalHost));
    QUrl nowhere = m_exchange->feedUrl();
    nowhere.setPort(closed.serverPort());
    closed.close();

    zov::websocket front;
    front.setFeedUrl(nowhere);
    front.setReconnectInterval(20ms);
    front.setAccessToken(token);
    front.initialize();
    front.initConnection();
    QTRY_VERIFY(loggedData(u"websocket connection initialization"_qs).size() >= 3);
    QTRY_VERIFY(loggedData(u"websocket error"_qs)
                    .contains(QString::number(int(QAbstractSocket::ConnectionRefusedError))));
    QVERIFY(front.reconnectActive());
    QVERIFY(!front.heartbeatActive());
    QVERIFY(!front.connected());
}

void tst_feed::reconnects_data()
{
    QTest::addColumn<bool>("refuseToken");
    QTest::addColumn<QString>("logged");

    QTest::newRow("connection dropped") << false << u"websocket disconnected"_qs;
    QTest::newRow("token refused") << true << u"websocket authorization failed"_qs;
}

// A lost feed is opened again after the reconnect period with the token the worker holds. A
// refused token (close frame 401) is not tried again: the feed waits until it is opened anew
// (the connection manager does so with a new token).
void tst_feed::reconnects()
{
    QFETCH(bool, refuseToken);
    QFETCH(QString, logged);
    auto front = connectedFront();
    QVERIFY(front);
    QSignalSpy changes(front.get(), &zov::websocket::connectedChanged);
    QSignalSpy refused(front.get(), &zov::websocket::authorizationFailed);
    QSignalSpy opened(m_exchange.get(), &standInExchange::feedClientConnected);
    if (refuseToken)
        m_exchange->closeUnauthorized();
    else
        m_exchange->dropFeedConnections();
    QTRY_VERIFY(changes.count() >= 1); // lost
    QTRY_COMPARE(loggedData(logged).size(), 1);
    QCOMPARE(refused.count(), refuseToken ? 1 : 0);
    if (refuseToken) {
        QTest::qWait(100); // five reconnect periods
        QCOMPARE(opened.count(), 0);
        QVERIFY(!front->reconnectActive());
        front->initConnection();
    }
    QTRY_VERIFY(front->connected());
    QCOMPARE(opened.count(), 1);
    QCOMPARE(m_exchange->feedSessions().last().token, token);
}

void tst_feed::emptyTokenStopsSupervision()
{
    auto front = connectedFront();
    QVERIFY(front);
    QVERIFY(front->heartbeatActive());
    front->setAccessToken(QString());
    QVERIFY(!front->heartbeatActive());
    QVERIFY(!front->reconnectActive());

    // The worker kept the token it had.
    QSignalSpy opened(m_exchange.get(), &standInExchange::feedClientConnected);
    front->initConnection();
    QTRY_COMPARE(opened.count(), 1);
    QCOMPARE(m_exchange->feedSessions().last().token, token);
}

void tst_feed::shutsDownOnQuit()
{
    auto front = connectedFront();
    QVERIFY(front);
    QSignalSpy closed(m_exchange.get(), &standInExchange::feedClientDisconnected);
    QVERIFY(QMetaObject::invokeMethod(QCoreApplication::instance(), "aboutToQuit"));
    QTRY_VERIFY(!front->isThreadRunning());
    QTRY_COMPARE(closed.count(), 1);
}

void tst_feed::destroyedWhileConnected()
{
    auto front = connectedFront();
    QVERIFY(front);
    QSignalSpy closed(m_exchange.get(), &standInExchange::feedClientDisconnected);
    front.reset(); // ends the feed thread before returning
    QTRY_COMPARE(closed.count(), 1);
}

QTEST_GUILESS_MAIN(tst_feed)
#include "tst_feed.moc"
