// The stand-in program as scripts/run starts it, with the company file scripts/run gives it: the
// demo user who logs in finds something on every screen that the program fills from the service.
#include <QDateTime>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QUrlQuery>
#include <QWebSocket>
#include <algorithm>
#include <csignal>
#include <sys/prctl.h>

namespace {

const QString company = QStringLiteral(ZOV_STANDIN_DATA_DIR "/program-company.json");

struct answer
{
    int status = 0;
    QByteArray contentType;
    QByteArray body;
};

// The JSON value at `path` ("queues/0/callers": a key, then an index, then a key).
QJsonValue at(QJsonValue value, const QString &path)
{
    for (const QString &step : path.split(u'/', Qt::SkipEmptyParts)) {
        bool index = false;
        const int row = step.toInt(&index);
        value = index ? value.toArray().at(row) : value.toObject().value(step);
    }
    return value;
}

} // namespace

class tst_standinprogram : public QObject
{
    Q_OBJECT

private:
    QProcess m_standIn;
    QString m_apiUrl;
    QString m_feedUrl;
    QByteArray m_token;
    QNetworkAccessManager m_network;

    answer send(const QByteArray &verb, const QString &pathAndQuery, const QByteArray &body = {})
    {
        QNetworkRequest request(
            QUrl(pathAndQuery.startsWith(u"http") ? pathAndQuery : m_apiUrl + pathAndQuery));
        if (!body.isEmpty())
            request.setHeader(QNetworkRequest::ContentTypeHeader,
                              "application/x-www-form-urlencoded");
        if (!m_token.isEmpty())
            request.setRawHeader("Authorization", "Bearer " + m_token);
        QNetworkReply *reply = m_network.sendCustomRequest(request, verb, body);
        answer got;
        if (!QTest::qWaitFor([reply] { return reply->isFinished(); }, 10000))
            return got;
        got.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        got.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
        got.body = reply->readAll();
        reply->deleteLater();
        return got;
    }

private slots:
    void initTestCase()
    {
        // The stand-in ends with this test, also when a time-out or a crash ends the test.
        m_standIn.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
        m_standIn.start(qEnvironmentVariable("ZOV_STANDIN_PROGRAM"),
                        {QStringLiteral("--company"), company});
        // The addresses come on the first lines, as scripts/run reads them; the demo user's
        // line follows them.
        QByteArray printed;
        QVERIFY2(QTest::qWaitFor(
                     [&] {
                         printed += m_standIn.readAllStandardOutput();
                         return printed.contains("\ndemo user: ") ||
                                m_standIn.state() == QProcess::NotRunning;
                     },
                     20000),
                 "the stand-in printed no address");
        const auto address = [&printed](const QString &name) {
            return QRegularExpression(u'^' + name + QStringLiteral("=(\\S+)$"),
                                      QRegularExpression::MultilineOption)
                .match(QString::fromUtf8(printed))
                .captured(1);
        };
        m_apiUrl = address(QStringLiteral("ZOV_API_URL"));
        m_feedUrl = address(QStringLiteral("ZOV_FEED_URL"));
        QVERIFY2(!m_apiUrl.isEmpty(), m_standIn.readAllStandardError().constData());

        // The demo user logs in with the account that scripts/run prints.
        QFile file(company);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QJsonObject account = QJsonDocument::fromJson(file.readAll())["account"].toObject();
        QUrlQuery form;
        form.addQueryItem(QStringLiteral("grant_type"), QStringLiteral("password"));
        form.addQueryItem(QStringLiteral("client_id"), QStringLiteral("program"));
        form.addQueryItem(QStringLiteral("username"), account["username"].toString());
        form.addQueryItem(QStringLiteral("password"), account["password"].toString());
        const answer login = send("POST", QStringLiteral("/oauth2/user-credentials"),
                                  form.toString(QUrl::FullyEncoded).toUtf8());
        QCOMPARE(login.status, 200);
        m_token = QJsonDocument::fromJson(login.body)["access_token"].toString().toUtf8();
        QVERIFY(!m_token.isEmpty());
    }

    void cleanupTestCase()
    {
        m_standIn.kill();
        m_standIn.waitForFinished();
    }

    // The requests of the screens, as the program asks them, and the list each answer must
    // hold rows in.
    void screensHaveRows_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("rows");
        const QString queues = QStringLiteral(
            "/combifetch?browse_queues[]=access&browse_queues[]=members&browse_queues[]=callers"
            "&browse_queues[]=webchats&browse_queues[]=tbr");
        const QString history = QStringLiteral("/queue/cdr?limit=50&limit_from=0&order=DESC");
        QTest::newRow("queues") << queues << QStringLiteral("queues");
        QTest::newRow("callers waiting") << queues << QStringLiteral("queues/0/callers");
        QTest::newRow("all queues' history") << history << QStringLiteral("cdr");
        QTest::newRow("a queue's history")
            << QStringLiteral("/queue/cdr?queues[]=q1&limit=50&limit_from=0&order=DESC")
            << QStringLiteral("cdr");
        // The rows that open the Handle Call form.
        QTest::newRow("missed calls to handle")
            << history + QStringLiteral("&disposition=NOANSWERED&handled_status=new")
            << QStringLiteral("cdr");
        QTest::newRow("chat rooms") << QStringLiteral("/user/chat/rooms") << QString();
        QTest::newRow("a chat room's messages")
            << QStringLiteral("/chat/room/r1/messages?limit=30&order=DEST&limit_from=0")
            << QStringLiteral("messages");
        // The finished web chats of the user's history and of the queue's, and what was written
        // in one.
        QTest::newRow("finished web chats")
            << QStringLiteral("/user/webchat/history?limit=50") << QStringLiteral("items/sessions");
        QTest::newRow("a queue's finished web chats")
            << QStringLiteral("/webchat/history?channelIds[]=wc1&limit=50&limit_from=0&order=DESC")
            << QStringLiteral("sessions");
        QTest::newRow("a finished web chat's messages")
            << QStringLiteral("/user/webchat/session/301/history?limit=50&limit_from=0&order=DESC")
            << QStringLiteral("items/events");
        // The user's week in the scheduler, this week.
        const QDateTime now = QDateTime::currentDateTimeUtc();
        QTest::newRow("the user's schedule")
            << QStringLiteral("/user/101/profile/schedule?start=%1&end=%2")
                   .arg(now.addDays(-3).toString(Qt::ISODate), now.addDays(3).toString(Qt::ISODate))
            << QStringLiteral("schedules");
        QTest::newRow("voicemails")
            << QStringLiteral("/mailbox/m1/voicemail?limit=50&order=DESC&limit_from=0&search=")
            << QStringLiteral("voicemails");
    }

    void screensHaveRows()
    {
        QFETCH(QString, path);
        QFETCH(QString, rows);
        const answer got = send("GET", path);
        QCOMPARE(got.status, 200);
        const QJsonDocument json = QJsonDocument::fromJson(got.body);
        const QJsonValue list =
            at(json.isArray() ? QJsonValue(json.array()) : QJsonValue(json.object()), rows);
        QVERIFY2(!list.toArray().isEmpty(), got.body.left(300).constData());
    }

    // A follow-up saved in the Handle Call form of a missed call comes back in the answer, is
    // told on the feed to every list that shows the call, and stays on the call, which the
    // handled filter then lists.
    void followUpIsKept()
    {
        QWebSocket feed;
        QStringList frames;
        connect(&feed, &QWebSocket::textMessageReceived, this,
                [&frames](const QString &frame) { frames << frame; });
        feed.open(QUrl(m_feedUrl + QStringLiteral("/1/") + QString::fromUtf8(m_token) +
                       QStringLiteral("/websocket")));
        QTRY_COMPARE(feed.state(), QAbstractSocket::ConnectedState);
        const answer saved = send("PATCH", QStringLiteral("/queue/cdr/handled/cdr12"),
                                  "note=Called%20back%2C%20all%20good&status=handled"
                                  "&assigned_pbx_user_id=101");
        QCOMPARE(saved.status, 200);
        QCOMPARE(QJsonDocument::fromJson(saved.body)["note"].toString(),
                 QStringLiteral("Called back, all good"));
        QCOMPARE(QJsonDocument::fromJson(saved.body)["created_by"].toString(),
                 QStringLiteral("Anna Berg"));
        const answer handled = send(
            "GET", QStringLiteral("/queue/cdr?limit=50&limit_from=0&order=DESC"
                                  "&disposition=NOANSWERED&handled_status=handled"));
        QStringList notes;
        for (const QJsonValue &record : QJsonDocument::fromJson(handled.body)["cdr"].toArray())
            if (record["id"].toString() == u"cdr12")
                notes << record["handled"]["note"].toString();
        QCOMPARE(notes, QStringList{QStringLiteral("Called back, all good")});
        QTRY_VERIFY(std::any_of(frames.cbegin(), frames.cend(), [](const QString &frame) {
            return frame.contains(u"queue.cdr.handled") && frame.contains(u"cdr12") &&
                   frame.contains(u"Called back, all good");
        }));
    }

    // A chat message links a picture that the stand-in serves itself, on loopback.
    void chatPictureIsServed()
    {
        const answer page =
            send("GET", QStringLiteral("/chat/room/r1/messages?limit=30&order=DEST&limit_from=0"));
        const QRegularExpression link(QStringLiteral("http://\\S+"));
        QString picture;
        for (const QJsonValue &message : QJsonDocument::fromJson(page.body)["messages"].toArray()) {
            const QRegularExpressionMatch found = link.match(message["message"].toString());
            if (found.hasMatch())
                picture = found.captured();
        }
        QVERIFY2(picture.startsWith(m_apiUrl + u'/'), qPrintable(picture));
        const answer got = send("GET", picture);
        QCOMPARE(got.status, 200);
        QVERIFY(got.contentType.startsWith("image/"));
        QVERIFY(!QImage::fromData(got.body).isNull());
    }
};

QTEST_GUILESS_MAIN(tst_standinprogram)
#include "tst_standinprogram.moc"
