// The REST request object and client against the stand-in exchange: headers, outcomes, errors,
// the refused-token path, the disk cache and the per-engine copies.
#include "accessfactory.h"
#include "ownserviceurls.h"
#include "buildconfig.h"
#include "logprobe.h"
#include "networkrequest.h"
#include "restapimanager.h"
#include "serviceaddress.h"
#include "standinexchange.h"

#include <QAbstractNetworkCache>
#include <QJsonArray>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>
#include <QThread>

using zov::networkRequest;
using zov::restAPIManager;
using zov::test::cannedReply;
using zov::test::standInExchange;

namespace {

// Joins by text rather than QUrl::resolved(), which would replace any path the base already has
// with an absolute path.
QNetworkRequest at(const QUrl &base, const QString &pathAndQuery)
{
    return QNetworkRequest(QUrl(base.toString() + pathAndQuery));
}

// A request sent through the client, with spies on both outcomes.
struct sent
{
    // QPointer turns null once the client deletes the request after its outcome, which the tests
    // use to check that it was freed.
    QPointer<networkRequest> request;
    // The spies are held by pointer, which keeps the struct movable so get() can return it.
    std::unique_ptr<QSignalSpy> finished;
    std::unique_ptr<QSignalSpy> failed;

    // The spies connect before send(), so an outcome emitted at any point after sending is
    // counted.
    sent(restAPIManager &client, networkRequest *r)
        : request(r)
        , finished(std::make_unique<QSignalSpy>(r, &networkRequest::finished))
        , failed(std::make_unique<QSignalSpy>(r, &networkRequest::errorOccurred))
    {
        client.send(r);
    }
    // Returns false if neither signal fired within qWaitFor's default timeout.
    bool waitForOutcome()
    {
        return QTest::qWaitFor([this] { return finished->count() + failed->count() > 0; });
    }
};

} // namespace

// Qt Test runs slots in declaration order, with init() and cleanup() wrapped around every test,
// including the two request tests.
class tst_rest : public QObject
{
    Q_OBJECT

private slots:
    // Declared first so that no other request object exists in the process before it runs.
    void requestIds();
    void requestFields();

    void init();
    void cleanup();

    void serviceHeaders_data();
    void serviceHeaders();
    void noServiceHeadersElsewhere_data();
    void noServiceHeadersElsewhere();
    void serviceUrlMatching_data();
    void serviceUrlMatching();
    void addressOverrides_data();
    void addressOverrides();
    void operations_data();
    void operations();
    void unsupportedOperation();
    void outcomes_data();
    void outcomes();
    void unauthorized_data();
    void unauthorized();
    void clearEndsRequestsInFlight();
    void errorsLoggedWithoutSecrets();
    void repliesWithTokenStayOffDisk();
    void redirects_data();
    void redirects();
    void engineCopiesFollowMainInstance();

private:
    // Replaces the client's token before building the request, so every call sets the token it
    // wants, an empty one included.
    sent get(const QString &path, const QString &token = {});
    // A local HTTP server that records each request and answers with configured replies. It is
    // recreated for every test.
    std::unique_ptr<standInExchange> m_exchange;
    std::unique_ptr<restAPIManager> m_client;
};

// Must run first: the first request of the process has id 0.
void tst_rest::requestIds()
{
    // Ids come from a counter shared across the process: the first object gets 0 and the next gets
    // 1. A default-constructed request is a GET.
    networkRequest first;
    networkRequest second(QNetworkAccessManager::PostOperation, QNetworkRequest(), "a=b");
    QCOMPARE(first.id(), 0);
    QCOMPARE(second.id(), 1);
    QCOMPARE(first.operation(), QNetworkAccessManager::GetOperation);
    // Copying keeps the id and the body instead of drawing a new id.
    const networkRequest copy(second);
    QCOMPARE(copy.id(), 1);
    QCOMPARE(copy.data(), QByteArray("a=b"));
}

void tst_rest::requestFields()
{
    networkRequest request;
    QVERIFY(!request.containsUserData(u"username"_qs));
    QVERIFY(!request.userData(u"username"_qs).isValid());
    request.setUserData(u"username"_qs, u"anna"_qs);
    // Setting a key again replaces the earlier value.
    request.setUserData(u"username"_qs, u"maja"_qs);
    QCOMPARE(request.userData(u"username"_qs).toString(), u"maja"_qs);
    // Before any reply, the status is 0 and the reply data is empty.
    QCOMPARE(request.statusCode(), 0);
    QVERIFY(request.replyData().isEmpty());

    QVERIFY(!request.isJson());
    // Setting an object marks the request as JSON and stores compact serialization without spaces;
    // an array is stored the same way.
    request.setData(QJsonObject{{u"name"_qs, u"Anna Berg"_qs}});
    QVERIFY(request.isJson());
    QCOMPARE(request.data(), QByteArray(R"({"name":"Anna Berg"})"));
    request.setData(QJsonArray{1, 2});
    QCOMPARE(request.data(), QByteArray("[1,2]"));
}

// Clears the log so that loggedData only sees this test's records.
void tst_rest::init()
{
    m_exchange = std::make_unique<standInExchange>();
    QVERIFY(m_exchange->start());
    m_client = std::make_unique<restAPIManager>();
    m_client->setApiUrl(m_exchange->apiUrl());
    zov::test::clearLog();
}

void tst_rest::cleanup()
{
    // Tears down in the reverse order of creation.
    m_client.reset();
    m_exchange.reset();
}

// The client takes the heap request and frees it after its outcome, as the operations test checks.
sent tst_rest::get(const QString &path, const QString &token)
{
    m_client->setAccessToken(token);
    return sent(*m_client, new networkRequest(QNetworkAccessManager::GetOperation,
                                              at(m_exchange->apiUrl(), path), {}));
}

// Authorization appears only with a token, as Bearer plus the token. Accept-Language puts the
// language's tag first with en at q=0.5; an unknown name gives an empty first tag, hence
// ",en;q=0.5". Content-Type is form-encoded by default, JSON after setData() with an object, or
// whatever the caller set.
void tst_rest::serviceHeaders_data()
{
    QTest::addColumn<QString>("token");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QByteArray>("callerContentType");
    QTest::addColumn<bool>("json");
    QTest::addColumn<QByteArray>("authorization");
    QTest::addColumn<QByteArray>("acceptLanguage");
    QTest::addColumn<QByteArray>("contentType");

    const QByteArray form = "application/x-www-form-urlencoded";
    QTest::newRow("no token") << ""
                              << "English" << QByteArray() << false << QByteArray()
                              << QByteArray("en,en;q=0.5") << form;
    QTest::newRow("token") << "tok-1"
                           << "English" << QByteArray() << false << QByteArray("Bearer tok-1")
                           << QByteArray("en,en;q=0.5") << form;
    QTest::newRow("swedish") << ""
                             << "Swedish" << QByteArray() << false << QByteArray()
                             << QByteArray("sv,en;q=0.5") << form;
    QTest::newRow("language outside the table")
        << ""
        << "Klingon" << QByteArray() << false << QByteArray() << QByteArray(",en;q=0.5") << form;
    QTest::newRow("json body") << ""
                               << "English" << QByteArray() << true << QByteArray()
                               << QByteArray("en,en;q=0.5") << QByteArray("application/json");
    QTest::newRow("caller's content type")
        << ""
        << "English" << QByteArray("multipart/form-data; boundary=x") << false << QByteArray()
        << QByteArray("en,en;q=0.5") << QByteArray("multipart/form-data; boundary=x");
}

void tst_rest::serviceHeaders()
{
    QFETCH(QString, token);
    QFETCH(QString, language);
    QFETCH(QByteArray, callerContentType);
    QFETCH(bool, json);

    m_client->setAcceptLanguage(language);
    m_client->setAccessToken(token);
    auto *request = new networkRequest(QNetworkAccessManager::PostOperation,
                                       at(m_exchange->apiUrl(), u"/user/crm"_qs), "a=1");
    // The JSON object replaces the form body given to the constructor.
    if (json)
        request->setData(QJsonObject{{u"a"_qs, 1}});
    if (!callerContentType.isEmpty())
        request->setRawHeader("Content-Type", callerContentType);
    sent outcome(*m_client, request);
    QVERIFY(outcome.waitForOutcome());

    // value(0) yields an empty record instead of asserting when nothing arrived, so the header
    // checks fail plainly.
    const auto recorded = m_exchange->requests().value(0);
    QTEST(recorded.header("Authorization"), "authorization");
    // An empty token must leave the header out, not send an empty Bearer value.
    QCOMPARE(recorded.hasHeader("Authorization"), !token.isEmpty());
    QTEST(recorded.header("Accept-Language"), "acceptLanguage");
    QTEST(recorded.header("Content-Type"), "contentType");
    // The user agent and cache control are the same for every row.
    QCOMPARE(recorded.header("User-Agent"), restAPIManager::defaultUserAgent().toUtf8());
    QCOMPARE(recorded.header("Cache-Control"), QByteArray("public, max-age=3600"));
}

void tst_rest::noServiceHeadersElsewhere_data()
{
    QTest::addColumn<QString>("pathAndQuery");
    // Each address contains the API base address as text, on another port.
    QTest::newRow("base in the query") << u"/lookup?next=%1/user"_qs;
    QTest::newRow("base in the path") << u"/%1/user"_qs;
}

// The second exchange's URL contains the main base as text, so the client must compare the
// address's parts rather than search its text before adding its headers.
void tst_rest::noServiceHeadersElsewhere()
{
    QFETCH(QString, pathAndQuery);
    standInExchange elsewhere;
    QVERIFY(elsewhere.start());
    m_client->setAccessToken(u"secret-token"_qs);
    m_client->setAcceptLanguage(u"Polish"_qs);
    const QUrl url(elsewhere.apiUrl().toString() +
                   pathAndQuery.arg(m_exchange->apiUrl().toString()));
    // Confirms the premise: the main base really occurs in the URL string.
    QVERIFY(url.toString().contains(m_exchange->apiUrl().toString()));

    sent outcome(*m_client,
                 new networkRequest(QNetworkAccessManager::GetOperation, QNetworkRequest(url), {}));
    QVERIFY(outcome.waitForOutcome());
    const auto recorded = elsewhere.requests().value(0);
    QCOMPARE(recorded.method, QByteArray("GET"));
    // Qt adds a language and an agent of its own; the client's are absent.
    QVERIFY(!recorded.hasHeader("Authorization"));
    QVERIFY(!recorded.hasHeader("Cache-Control"));
    // The Polish tag the client would have set is absent, even though some Accept-Language is
    // present.
    QVERIFY(recorded.header("Accept-Language") != "pl,en;q=0.5");
    QVERIFY(recorded.header("User-Agent") != restAPIManager::defaultUserAgent().toUtf8());
}

// isUnder compares scheme, host without regard to case, and effective port, with 443 implied for
// https. It also requires the path to continue the base path at a segment boundary: /v2/user is
// under /v2, but /v20/user is not. In the user info row the host is the part after @, so it
// differs.
void tst_rest::serviceUrlMatching_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("under");

    const QString api = u"https://api.example"_qs;
    QTest::newRow("path") << api << "https://api.example/user/calls" << true;
    QTest::newRow("explicit default port") << api << "https://api.example:443/user" << true;
    QTest::newRow("host letter case") << api << "https://API.example/user" << true;
    QTest::newRow("other port") << api << "https://api.example:8443/user" << false;
    QTest::newRow("plain http") << api << "http://api.example/user" << false;
    QTest::newRow("longer host") << api << "https://api.example.evil.example/user" << false;
    QTest::newRow("user info") << api << "https://api.example@evil.example/" << false;
    QTest::newRow("base in query") << api << "https://evil.example/?u=https://api.example" << false;
    QTest::newRow("under base path") << "https://x.example/v2"
                                     << "https://x.example/v2/user" << true;
    QTest::newRow("beside base path") << "https://x.example/v2"
                                      << "https://x.example/v20/user" << false;
}

void tst_rest::serviceUrlMatching()
{
    QFETCH(QString, base);
    QFETCH(QString, url);
    QTEST(zov::serviceAddress::isUnder(QUrl(url), QUrl(base)), "under");
}

// Plain http is taken only for loopback names. User info, or a value that does not parse, rejects
// the override.
void tst_rest::addressOverrides_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("taken");

    QTest::newRow("https") << "https://api.test.example" << true;
    QTest::newRow("http on loopback") << "http://127.0.0.1:8080" << true;
    QTest::newRow("http on localhost") << "http://localhost:8080" << true;
    QTest::newRow("http elsewhere") << "http://api.test.example" << false;
    QTest::newRow("with user info") << "https://user:pw@api.test.example" << false;
    QTest::newRow("not an address") << "::" << false;
}

// The environment overrides the build's address, but never with one that would send tokens in
// the clear to another machine.
void tst_rest::addressOverrides()
{
    QFETCH(QString, value);
    QFETCH(bool, taken);
    // Later rows set other values and expect other results, so api() reads the variable on each
    // call. Unsetting it straight away keeps the other tests on the build's address.
    qputenv("ZOV_API_URL", value.toUtf8());
    const QUrl api = zov::serviceAddress::api();
    qunsetenv("ZOV_API_URL");
    QCOMPARE(api, taken ? QUrl(value) : QUrl(QString::fromUtf8(zov::build::apiUrl)));
    // A rejected value logs one warning, and the user info row also checks that the password never
    // reaches the log text.
    QCOMPARE(zov::test::loggedData(u"ignoring unusable service address"_qs).size(), taken ? 0 : 1);
    QVERIFY(!zov::test::loggedText().contains(u"pw@"_qs));
}

// A CustomOperation request goes out as PATCH, and the GET and DELETE rows carry no body.
void tst_rest::operations_data()
{
    QTest::addColumn<int>("operation");
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QByteArray>("body");

    QTest::newRow("get") << int(QNetworkAccessManager::GetOperation) << QByteArray("GET")
                         << QByteArray();
    QTest::newRow("post") << int(QNetworkAccessManager::PostOperation) << QByteArray("POST")
                          << QByteArray("name=Anna%20Berg");
    QTest::newRow("delete") << int(QNetworkAccessManager::DeleteOperation) << QByteArray("DELETE")
                            << QByteArray();
    QTest::newRow("patch") << int(QNetworkAccessManager::CustomOperation) << QByteArray("PATCH")
                           << QByteArray("status=away");
}

void tst_rest::operations()
{
    QFETCH(int, operation);
    QFETCH(QByteArray, method);
    QFETCH(QByteArray, body);
    // The canned reply is registered per method, so each row answers only its own verb.
    m_exchange->setReply(method, u"/user/7"_qs, cannedReply::json(QJsonArray{u"done"_qs}));

    sent outcome(*m_client, new networkRequest(QNetworkAccessManager::Operation(operation),
                                               at(m_exchange->apiUrl(), u"/user/7"_qs), body));
    QVERIFY(outcome.waitForOutcome());
    QCOMPARE(outcome.finished->count(), 1);
    QCOMPARE(m_exchange->requests().size(), 1);
    QCOMPARE(m_exchange->requests()[0].method, method);
    QCOMPARE(m_exchange->requests()[0].body, body);
    // The request is freed once its answer has been delivered.
    QTRY_VERIFY(outcome.request.isNull());
}

// The client logs PUT as an unsupported request type with an empty detail. It sends nothing, emits
// neither signal and leaves the request unowned.
void tst_rest::unsupportedOperation()
{
    auto *request = new networkRequest(QNetworkAccessManager::PutOperation,
                                       at(m_exchange->apiUrl(), u"/user/7"_qs), "a=1");
    sent outcome(*m_client, request);
    // Gives a late send time to show up in the exchange's records.
    QTest::qWait(100);
    QTRY_COMPARE(zov::test::loggedData(u"unsupported request type"_qs), QStringList{QString()});
    QVERIFY(m_exchange->requests().isEmpty());
    QCOMPARE(outcome.finished->count() + outcome.failed->count(), 0);
    // No QNetworkReply was ever created for the request.
    QVERIFY(!request->reply());
    delete request; // the client never took it
}

// kind is how the exchange answers, with -1 meaning nothing listens at all. status is the HTTP
// status the request reports, and retries is the count read after a failure. The dropped, no
// resend row shows that a disallowed resend leaves the count at 0.
void tst_rest::outcomes_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("resendAllowed");
    QTest::addColumn<int>("error");
    QTest::addColumn<int>("retries");

    using k = cannedReply::kind;
    QTest::newRow("ok") << int(k::answer) << 200 << true << int(QNetworkReply::NoError) << 0;
    QTest::newRow("server error") << int(k::answer) << 500 << true
                                  << int(QNetworkReply::InternalServerError) << 0;
    QTest::newRow("not found") << int(k::answer) << 404 << true
                               << int(QNetworkReply::ContentNotFoundError) << 0;
    QTest::newRow("dropped") << int(k::drop) << 0 << true
                             << int(QNetworkReply::RemoteHostClosedError) << 1;
    QTest::newRow("dropped, no resend")
        << int(k::drop) << 0 << false << int(QNetworkReply::RemoteHostClosedError) << 0;
    QTest::newRow("truncated") << int(k::truncate) << 200 << true
                               << int(QNetworkReply::RemoteHostClosedError) << 1;
    QTest::newRow("refused") << -1 << 0 << true << int(QNetworkReply::ConnectionRefusedError) << 1;
}

// Each reply ends in exactly one of finished or errorOccurred; connection-level failures count
// one retry and are never sent again.
void tst_rest::outcomes()
{
    QFETCH(int, kind);
    QFETCH(int, status);
    QFETCH(bool, resendAllowed);
    QFETCH(int, error);
    QFETCH(int, retries);

    QUrl base = m_exchange->apiUrl();
    // The server is destroyed at the end of this block, so its port is closed by the time the
    // request goes out and the connection is refused.
    if (kind < 0) {
        QTcpServer closed; // a port that nobody listens on any more
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        base.setPort(closed.serverPort());
        m_client->setApiUrl(base);
    } else {
        cannedReply reply = cannedReply::json(QJsonObject{{u"calls"_qs, QJsonObject()}}, status);
        // Keeps the JSON body and status but switches how the exchange delivers them, for example
        // cutting the body short.
        reply.how = cannedReply::kind(kind);
        m_exchange->setReply("DELETE", u"/user/calls"_qs, reply);
    }
    auto *request =
        new networkRequest(QNetworkAccessManager::DeleteOperation, at(base, u"/user/calls"_qs), {});
    request->setResendAllowed(resendAllowed);
    // -1 marks a handler that never ran.
    int retryCount = -1;
    int statusCode = -1;
    QByteArray body;
    // Starts non-empty to prove that the second replyData() call ran and returned nothing.
    QByteArray secondRead = "unread";
    connect(request, &networkRequest::errorOccurred, this,
            [&] { statusCode = request->statusCode(); });
    connect(request, &networkRequest::finished, this, [&] {
        statusCode = request->statusCode();
        body = request->replyData();
        secondRead = request->replyData();
    });
    sent outcome(*m_client, request);
    // Queued behind the client's own bookkeeping, before the request is freed.
    connect(
        request, &networkRequest::errorOccurred, this, [&] { retryCount = request->retryCount(); },
        Qt::QueuedConnection);
    QVERIFY(outcome.waitForOutcome());
    QTRY_VERIFY(outcome.request.isNull());
    // Taken after the request is freed and compared again after the pause, to show that nothing
    // was sent again.
    const qsizetype received = m_exchange->requests().size();
    QTest::qWait(50); // a second outcome or a resend would have arrived by now
    const bool ok = error == QNetworkReply::NoError;
    QCOMPARE(outcome.finished->count(), ok ? 1 : 0);
    QCOMPARE(outcome.failed->count(), ok ? 0 : 1);
    if (!ok)
        QCOMPARE(outcome.failed->at(0).at(0).toInt(), error);
    // A dropped or refused connection leaves the status at 0, while a truncated answer still
    // reports its 200.
    QCOMPARE(statusCode, status);
    if (ok) {
        QCOMPARE(body, QByteArray(R"({"calls":{}})"));
        // replyData() hands the body over once, and a second call returns empty.
        QVERIFY(secondRead.isEmpty());
    }
    // Stays -1 on success because the queued slot only follows errorOccurred.
    QCOMPARE(retryCount, ok ? -1 : retries);
    // Qt itself may repeat a request whose connection closed unanswered; the client never does.
    QCOMPARE(received > 0, kind >= 0);
    QCOMPARE(m_exchange->requests().size(), received);
    // Each failure is logged once under network error, and a success logs nothing.
    QTRY_COMPARE(zov::test::loggedData(u"network error"_qs).size(), ok ? 0 : 1);
}

// tokenAtAnswer is set after the request is held and before it is released. An empty value stands
// for a session that has ended. Requests marked with username or password user data are logins and
// never raise the signal.
void tst_rest::unauthorized_data()
{
    QTest::addColumn<QString>("userDataKey");
    QTest::addColumn<QString>("tokenAtAnswer"); // the client's token when the refusal comes
    QTest::addColumn<bool>("raised");

    QTest::newRow("any request") << QString() << u"token-1"_qs << true;
    QTest::newRow("login by user name") << u"username"_qs << u"token-1"_qs << false;
    QTest::newRow("login by password") << u"password"_qs << u"token-1"_qs << false;
    QTest::newRow("sent before a refresh") << QString() << u"token-2"_qs << false;
    QTest::newRow("sent by a session that has ended") << QString() << QString() << false;
}

// A refusal reports the token refused only when the request carried the token the client holds
// when the answer comes.
void tst_rest::unauthorized()
{
    // The 401 is held at the exchange while the client's token changes to the row's value. This
    // tests the comparison between the token the request carried and the one held when the answer
    // comes.
    QFETCH(QString, userDataKey);
    QFETCH(QString, tokenAtAnswer);
    QFETCH(bool, raised);
    m_exchange->setReply("GET", u"/user/calls"_qs,
                         cannedReply::json(QJsonObject{{u"error"_qs, u"unauthorized"_qs}}, 401));
    m_exchange->holdReplies("GET", u"/user/calls"_qs);
    QSignalSpy refused(m_client.get(), &restAPIManager::authorizationFailed);
    m_client->setAccessToken(u"token-1"_qs);
    auto *request = new networkRequest(QNetworkAccessManager::GetOperation,
                                       at(m_exchange->apiUrl(), u"/user/calls"_qs), {});
    if (!userDataKey.isEmpty())
        request->setUserData(userDataKey, u"x"_qs);
    sent outcome(*m_client, request);
    // Waiting until the request is parked ensures the token change happens before the answer.
    QTRY_COMPARE(m_exchange->heldCount(), 1);
    m_client->setAccessToken(tokenAtAnswer);
    m_exchange->releaseHeld();
    QVERIFY(outcome.waitForOutcome());
    QTRY_VERIFY(outcome.request.isNull());
    // value(0).value(0) gives 0 rather than crashing if no failure arrived.
    QCOMPARE(outcome.failed->value(0).value(0).toInt(),
             int(QNetworkReply::AuthenticationRequiredError));
    // In every row the request still fails with AuthenticationRequiredError; only the client
    // signal depends on the tokens.
    QCOMPARE(refused.count(), raised ? 1 : 0);
    QCOMPARE(m_exchange->requests().size(), 1); // nothing is sent again
}

// A clear (the token refresh's) drops the client's connections: every request still waiting for
// its answer ends as cancelled, once, and is freed; a request sent afterwards goes out and is
// answered as usual.
void tst_rest::clearEndsRequestsInFlight()
{
    // One request is held at the exchange and one is never answered, so both are in flight when
    // clear() runs.
    m_exchange->setReply("POST", u"/chat/room/r1/message"_qs, cannedReply::json(QJsonObject{}));
    m_exchange->setReply("GET", u"/user/calls"_qs, cannedReply::of(cannedReply::kind::neverAnswer));
    m_exchange->holdReplies("POST", u"/chat/room/r1/message"_qs);
    m_client->setAccessToken(u"token-1"_qs);
    sent message(*m_client,
                 new networkRequest(QNetworkAccessManager::PostOperation,
                                    at(m_exchange->apiUrl(), u"/chat/room/r1/message"_qs), "a=b"));
    sent silent(*m_client, new networkRequest(QNetworkAccessManager::GetOperation,
                                              at(m_exchange->apiUrl(), u"/user/calls"_qs), {}));
    QTRY_COMPARE(m_exchange->heldCount(), 1);
    // Both must have reached the exchange, so clear() acts on requests that were actually sent.
    QTRY_COMPARE(m_exchange->requests().size(), 2);

    m_client->clear();
    for (sent *outcome : {&message, &silent}) {
        QVERIFY(outcome->waitForOutcome());
        QTRY_VERIFY(outcome->request.isNull());
        QCOMPARE(outcome->finished->count(), 0);
        QCOMPARE(outcome->failed->count(), 1);
        QCOMPARE(outcome->failed->at(0).at(0).toInt(), int(QNetworkReply::OperationCanceledError));
    }
    // Released only after both cancelled requests were freed.
    m_exchange->releaseHeld();

    // Turns holding off so the next POST is answered directly.
    m_exchange->holdReplies("POST", u"/chat/room/r1/message"_qs, false);
    sent after(*m_client,
               new networkRequest(QNetworkAccessManager::PostOperation,
                                  at(m_exchange->apiUrl(), u"/chat/room/r1/message"_qs), "c=d"));
    QVERIFY(after.waitForOutcome());
    QCOMPARE(after.finished->count(), 1);
    // Three requests: the two cancelled ones and this one, with neither cancelled one sent again.
    QCOMPARE(m_exchange->requests().size(), 3);
}

// The logged record keeps the scheme, host, port and path but neither the query nor the bearer
// header, so no token or code value appears.
void tst_rest::errorsLoggedWithoutSecrets()
{
    m_exchange->setReply("GET", u"/oauth/callback"_qs, cannedReply::json(QJsonObject(), 500));
    auto outcome =
        get(u"/oauth/callback?access_token=query-secret&code=c0de"_qs, u"bearer-secret"_qs);
    QVERIFY(outcome.waitForOutcome());
    QTRY_COMPARE(
        zov::test::loggedData(u"network error"_qs),
        QStringList{u"url: %1/oauth/callback code: %2"_qs.arg(m_exchange->apiUrl().toString())
                        .arg(int(QNetworkReply::InternalServerError))});
    const QString log = zov::test::loggedText();
    QVERIFY(!log.contains(u"secret"_qs));
    QVERIFY(!log.contains(u"c0de"_qs));

    // An escaped path keeps its "%2" as it stands in the record.
    zov::test::clearLog();
    // <arg> matches the escaped segment a%2Fb%2512 as one piece.
    m_exchange->setReply("GET", u"/files/<arg>"_qs, cannedReply::json(QJsonObject(), 500));
    auto escaped = get(u"/files/a%2Fb%2512"_qs, {});
    QVERIFY(escaped.waitForOutcome());
    // The expected text is joined rather than built with arg(), because arg() would treat the %2
    // inside the path as a placeholder.
    QTRY_COMPARE(zov::test::loggedData(u"network error"_qs),
                 QStringList{u"url: "_qs + m_exchange->apiUrl().toString() +
                             u"/files/a%2Fb%2512 code: "_qs +
                             QString::number(int(QNetworkReply::InternalServerError))});
}

// Replies that answer a token are never written to the disk cache, and a list asked for again
// comes from the service even when its earlier reply said it could be kept for an hour.
void tst_rest::repliesWithTokenStayOffDisk()
{
    // This reply allows an hour of caching and carries Last-Modified, which would normally let
    // QNetworkAccessManager store it and serve or revalidate it later.
    cannedReply first = cannedReply::json(QJsonArray{u"Anna"_qs});
    first.headers.append(
        qMakePair(QByteArray("Cache-Control"), QByteArray("public, max-age=3600")));
    first.headers.append(
        qMakePair(QByteArray("Last-Modified"), QByteArray("Mon, 01 Jan 2024 00:00:00 GMT")));
    m_exchange->setReply("GET", u"/user/contacts"_qs, first);
    auto before = get(u"/user/contacts"_qs, u"tok"_qs);
    QVERIFY(before.waitForOutcome());
    QCOMPARE(before.finished->count(), 1);
    QTRY_VERIFY(before.request.isNull());

    // The second request carries the same token, because the client still holds the one get() set.
    const QUrl url(m_exchange->apiUrl().toString() + u"/user/contacts"_qs);

    cannedReply second = first;
    second.body = R"(["Anna","Jonas"])";
    m_exchange->setReply("GET", u"/user/contacts"_qs, second);
    QByteArray body;
    auto *request =
        new networkRequest(QNetworkAccessManager::GetOperation, QNetworkRequest(url), {});
    connect(request, &networkRequest::finished, this, [&] { body = request->replyData(); });
    sent after(*m_client, request);
    QVERIFY(after.waitForOutcome());
    // The new body shows the answer came from the service, not from a stored copy.
    QCOMPARE(body, second.body);
    QCOMPARE(m_exchange->requests().size(), 2);
    // Invalid metadata means nothing was stored for the URL at all.
    QVERIFY(!m_client->cache()->metaData(url).isValid());
}

void tst_rest::redirects_data()
{
    QTest::addColumn<QString>("token");
    QTest::addColumn<bool>("sameOrigin");
    QTest::addColumn<bool>("followed");

    // Redirects are followed within the service with a token. They are followed elsewhere only
    // when no token is held.
    QTest::newRow("token, within the service") << "tok-2" << true << true;
    QTest::newRow("token, to another address") << "tok-2" << false << false;
    QTest::newRow("no token, to another address") << "" << false << true;
}

// Qt would carry the token along to wherever the service redirects: a request with a token
// follows redirects only within its origin.
void tst_rest::redirects()
{
    // A 302 from the main exchange points to /landing on either the same exchange or a second one.
    QFETCH(QString, token);
    QFETCH(bool, sameOrigin);
    QFETCH(bool, followed);
    standInExchange elsewhere;
    QVERIFY(elsewhere.start());
    standInExchange &target = sameOrigin ? *m_exchange : elsewhere;
    target.setReply("GET", u"/landing"_qs, cannedReply::json(QJsonArray()));
    cannedReply redirect;
    redirect.status = 302;
    redirect.headers = {{"Location", (target.apiUrl().toString() + u"/landing"_qs).toUtf8()}};
    m_exchange->setReply("GET", u"/user/avatar"_qs, redirect);

    auto outcome = get(u"/user/avatar"_qs, token);
    QVERIFY(outcome.waitForOutcome());
    // A redirect that is not followed gives no finished signal.
    QCOMPARE(outcome.finished->count(), followed ? 1 : 0);
    const auto landed = target.requests("GET", u"/landing"_qs);
    QCOMPARE(landed.size(), followed ? 1 : 0);
    if (followed)
        QCOMPARE(landed[0].hasHeader("Authorization"), !token.isEmpty());
}

// A QML engine's copy, living in the engine's network thread, takes the main instance's token
// for its next load.
void tst_rest::engineCopiesFollowMainInstance()
{
    m_client->setAccessToken(u"before"_qs);
    m_client->setAcceptLanguage(u"Polish"_qs);
    // The factory makes access managers for other threads that take the client's token and
    // language.
    zov::accessFactory factory(*m_client);
    QThread engineThread;
    engineThread.start();
    QObject context; // lives in the engine thread
    context.moveToThread(&engineThread);
    QNetworkAccessManager *copy = nullptr;
    // create() runs in the engine thread, so the new manager belongs to it; a
    // QNetworkAccessManager must be used from the thread it lives in.
    QMetaObject::invokeMethod(
        &context, [&] { copy = factory.create(nullptr); }, Qt::BlockingQueuedConnection);
    QVERIFY(copy);
    // The copy has no disk cache.
    QVERIFY(!copy->cache());

    // add() returns the address unchanged. Only addresses passed to it get the token, as the third
    // load shows.
    const QUrl own = zov::ownServiceUrls::add(m_exchange->apiUrl(), u"/avatar/101"_qs);
    QCOMPARE(own, at(m_exchange->apiUrl(), u"/avatar/101"_qs).url());
    // Each load issues get() in the engine thread and blocks until that call returns. An empty
    // request means the address passed to add().
    const auto load = [&](const QNetworkRequest &request = {}) {
        QMetaObject::invokeMethod(
            &context, [&] { copy->get(request.url().isEmpty() ? QNetworkRequest(own) : request); },
            Qt::BlockingQueuedConnection);
    };
    load();
    QTRY_COMPARE(m_exchange->requests().size(), 1);
    QCOMPARE(m_exchange->requests()[0].header("Authorization"), QByteArray("Bearer before"));
    QCOMPARE(m_exchange->requests()[0].header("Accept-Language"), QByteArray("pl,en;q=0.5"));

    m_client->setAccessToken(u"after"_qs);
    // The new value reaches the copy through its thread's event loop.
    QMetaObject::invokeMethod(
        &context, [] {}, Qt::BlockingQueuedConnection);
    // The empty blocking call above ran after the new token's update was queued, so the token has
    // been applied before this load.
    load();
    QTRY_COMPARE(m_exchange->requests().size(), 2);
    QCOMPARE(m_exchange->requests()[1].header("Authorization"), QByteArray("Bearer after"));

    // An address under the service that the program did not ask for (one out of a message's
    // text) goes without the token.
    load(at(m_exchange->apiUrl(), u"/avatar/102"_qs));
    QTRY_COMPARE(m_exchange->requests().size(), 3);
    QVERIFY(!m_exchange->requests()[2].hasHeader("Authorization"));

    // The copy is deleted in its own thread before that thread stops.
    QMetaObject::invokeMethod(
        &context, [&] { delete copy; }, Qt::BlockingQueuedConnection);
    engineThread.quit();
    engineThread.wait();
}

// A QCoreApplication supplies the event loop that the client, the exchange and the spies need.
QTEST_GUILESS_MAIN(tst_rest)
#include "tst_rest.moc"
