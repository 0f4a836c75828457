#include "managerrig.h"
#include "serverrequest.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using zov::test::cannedReply;

// The managers' request helper against the stand-in: forms, addresses, the token rule, the
// whole answer and the runs of a manager.
class tst_serverrequest : public QObject
{
    Q_OBJECT

    zov::test::managerRig m_rig;

private slots:
    // Every later test uses the rig, so a failed start stops the run here instead of in unrelated
    // checks.
    void initTestCase() { QVERIFY(m_rig.started); }

    void formEscapesEveryValue_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("plain") << u"0701"_s << u"abc"_s << QByteArray("a=0701&b=abc");
        // '&' and '=' in a value are escaped, so a value cannot add fields of its own.
        QTest::newRow("field separators")
            << u"1&c=2"_s << u"x=y"_s << QByteArray("a=1%26c%3D2&b=x%3Dy");
        // Plus and space become %2B and %20, not '+', so the receiver cannot confuse them. A bare
        // '%' becomes %25.
        QTest::newRow("plus, space, percent")
            << u"+46 70"_s << u"100%"_s << QByteArray("a=%2B46%2070&b=100%25");
        // A null value still yields "a=". Å is encoded as its two UTF-8 bytes, C3 85.
        QTest::newRow("empty and non-ASCII")
            << QString() << u"Åsa"_s << QByteArray("a=&b=%C3%85sa");
    }
    void formEscapesEveryValue()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QByteArray, body);
        // Pairs keep their given order, a then b, in the body.
        QCOMPARE(zov::serverRequest::form({{"a"_L1, first}, {"b"_L1, second}}), body);
    }

    void addressIsUnderTheApiBase_data()
    {
        QTest::addColumn<QString>("base");
        QTest::newRow("bare") << u"https://api.demo.example"_s;
        // With or without a trailing slash, exactly one slash joins base and path. The query,
        // brackets included, is kept as written.
        QTest::newRow("trailing slash") << u"https://api.demo.example/"_s;
    }
    void addressIsUnderTheApiBase()
    {
        QFETCH(QString, base);
        QCOMPARE(zov::serverRequest::url(QUrl(base), u"/user/tbr?a[]=1"_s).toString(),
                 u"https://api.demo.example/user/tbr?a[]=1"_s);
    }

    // A request leaves only with the session's token; without one nothing reaches the service,
    // and a handler of the whole answer hears that nothing was sent.
    void noRequestLeavesWithoutItsToken()
    {
        // A separate manager with no access token set, so the rig's authorised manager is not
        // affected.
        zov::restAPIManager rest;
        rest.setApiUrl(m_rig.exchange.apiUrl());
        QObject context;
        bool replied = false;
        QList<zov::sessionAnswer> answers;
        // This JSON handler never runs because nothing is sent. replied is only set later, by the
        // request made with the token.
        zov::serverRequest::get(rest, &context, u"/user/tbr"_s,
                                [&](const QJsonDocument &) { replied = true; });
        zov::serverRequest::get(rest, &context, u"/user/sms"_s,
                                [&](const zov::sessionAnswer &answer) { answers << answer; });
        // The sessionAnswer handler does hear about it: status 0 with OperationCanceledError.
        QTRY_COMPARE(answers.size(), 1);
        QCOMPARE(answers[0].status, 0);
        QCOMPARE(answers[0].error, QNetworkReply::OperationCanceledError);

        // A request after them, with a token, is the first the service sees.
        rest.setAccessToken(u"access-later"_s);
        // The record is cleared, so if either request without a token had reached the service it
        // would not be confused with this one.
        m_rig.exchange.clearRequests();
        zov::serverRequest::get(rest, &context, u"/user/cid"_s,
                                [&](const QJsonDocument &) { replied = true; });
        QTRY_VERIFY(replied);
        const auto requests = m_rig.exchange.requests();
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests[0].path, u"/user/cid"_s);
        // The header is "Bearer " followed by the token set on the manager.
        QCOMPARE(requests[0].header("Authorization"), QByteArray("Bearer access-later"));
    }

    void wholeAnswerReportsFailures_data()
    {
        QTest::addColumn<cannedReply>("reply");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("failed");
        QTest::newRow("ok") << cannedReply::json(QJsonObject{{"id", 1}}) << 200 << false;
        // 404 and 500 replies count as failed and carry their status. A dropped connection fails
        // with status 0.
        QTest::newRow("not found") << cannedReply::json(QJsonObject{}, 404) << 404 << true;
        QTest::newRow("server error") << cannedReply::json(QJsonObject{}, 500) << 500 << true;
        QTest::newRow("dropped") << cannedReply::of(cannedReply::kind::drop) << 0 << true;
    }
    void wholeAnswerReportsFailures()
    {
        QFETCH(cannedReply, reply);
        QFETCH(int, status);
        QFETCH(bool, failed);
        // The rig is shared, so each row replaces the previous row's reply for /probe.
        m_rig.exchange.setReply("POST", u"/probe"_s, reply);
        QObject context;
        QList<zov::sessionAnswer> answers;
        zov::serverRequest::send(m_rig.rest, &context, QNetworkAccessManager::PostOperation,
                                 u"/probe"_s, zov::serverRequest::form({{"x"_L1, u"1"_s}}),
                                 [&](const zov::sessionAnswer &answer) { answers << answer; });
        QTRY_COMPARE(answers.size(), 1);
        QCOMPARE(answers[0].status, status);
        QCOMPARE(answers[0].failed(), failed);
        // Earlier rows' POSTs to /probe stay recorded, so the last one belongs to this row.
        QCOMPARE(m_rig.exchange.requests("POST", u"/probe"_s).constLast().body, QByteArray("x=1"));
    }

    // A handler bound to a run does nothing once a newer run has begun.
    void answersOfAnOlderRunAreDropped()
    {
        QObject context;
        // guard wraps a handler so it runs only if no next() has happened since the wrap. next()
        // is called before each ask so every handler binds to its own run.
        zov::generation runs;
        QStringList taken;
        const auto ask = [&](const QString &name) {
            zov::serverRequest::get(
                m_rig.rest, &context, u"/user/tbr"_s,
                runs.guard([&taken, name](const QJsonDocument &) { taken << name; }));
        };
        // The first answer is held at the exchange. Waiting for heldCount of 1 proves the first
        // request arrived before the hold is lifted for the second.
        m_rig.exchange.holdReplies("GET", u"/user/tbr"_s);
        runs.next();
        ask(u"first"_s);
        QTRY_COMPARE(m_rig.exchange.heldCount(), 1);
        m_rig.exchange.holdReplies("GET", u"/user/tbr"_s, false);
        runs.next();
        ask(u"second"_s);
        QTRY_COMPARE(taken, QStringList{u"second"_s});

        // finished shows the held reply really came back, yet taken still holds only the second
        // run's name.
        QSignalSpy answered(&m_rig.rest, &QNetworkAccessManager::finished);
        m_rig.exchange.releaseHeld();
        QTRY_COMPARE(answered.size(), 1);
        QCOMPARE(taken, QStringList{u"second"_s});
    }
};

QTEST_GUILESS_MAIN(tst_serverrequest)
#include "tst_serverrequest.moc"
