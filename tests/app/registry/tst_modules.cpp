#include "contact.h"
#include "models.h"
#include "modules.h"
#include "notifier.h"
#include "permissions.h"
#include "pulseserver.h"
#include "sessionrig.h"
#include "tone.h"

#include <QSet>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace zov;
using test::sessionClient;
using test::standInService;

namespace {
// The desktop side, which the managers of these tests never reach.
class quietDesktop : public notifier
{
public:
    void showNotification(QString, const QString &, int, const QJsonObject &) override {}
    void removeNotification(const QString &) override {}
    void raiseAndActivate() override {}
    bool isWindowActive() const override { return false; }
};

// The manager registry wired to a session client, as the application wires it.
struct session
{
    explicit session(const standInService &service)
        : client(service)
    {}

    bool logIn()
    {
        const auto account = standInService::passwordUser();
        managers.auth()->login(account.username, account.password);
        return QTest::qWaitFor([this] { return managers.auth()->status() == AuthStatus::Success; },
                               5000);
    }

    sessionClient client;
    permissions rights{client.rest};
    models registry{client.rest};
    quietDesktop desktop;
    modules managers{{client.rest, client.connections, client.store, client.sso, client.feed,
                      rights, registry, desktop}};
};
} // namespace

// The session start chain of the manager registry, without the application object.
class tst_modules : public QObject
{
    Q_OBJECT

    standInService m_service;
    // The tones play on a private sound server's null outputs.
    pulseServer m_pulse;

    int count(const QString &path) const { return m_service.requestCount("GET", path); }

private slots:
    void initTestCase()
    {
        const QString failure = m_pulse.start();
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QVERIFY(m_service.started);
        QVERIFY(m_service.exchange.loadCompany(QStringLiteral(ZOV_STANDIN_DATA_DIR) +
                                               u"/program-company.json"_s));
        sessionClient::removeSettings();
    }

    void init() { m_service.exchange.clearRequests(); }

    // The chain runs again after a feed reconnection and after a token refresh while an answer
    // of the first run is still under way: every list holds each item once, and the rest of the
    // session starts once per run that reached it.
    void aSecondRunFindsEachItemOnce_data()
    {
        QTest::addColumn<bool>("refresh");
        QTest::newRow("feed reconnection") << false;
        QTest::newRow("token refresh") << true;
    }
    void aSecondRunFindsEachItemOnce()
    {
        QFETCH(bool, refresh);
        session s(m_service);
        m_service.exchange.holdReplies("GET", u"/user/contacts"_s);
        QVERIFY(s.logIn());
        QTRY_COMPARE(m_service.exchange.heldCount(), 1);
        m_service.exchange.holdReplies("GET", u"/user/contacts"_s, false);

        if (refresh)
            s.client.connections.refreshTokenRequest();
        else
            m_service.exchange.dropFeedConnections();
        QTRY_COMPARE_WITH_TIMEOUT(count(u"/sound"_s), 1, 10000);
        QTRY_VERIFY(s.registry.chats()->count() > 0);

        // A refresh takes down the connections, and the held request with them; a reconnection
        // of the feed leaves it to be answered now.
        m_service.exchange.releaseHeld();
        QTest::qWait(200);
        QStringList ids;
        for (const auto &item : s.registry.contactsModel()->master()->items())
            ids << item->id();
        QCOMPARE(ids.size(), 5);
        QCOMPARE(QSet<QString>(ids.begin(), ids.end()).size(), 5);
        QCOMPARE(count(u"/user/omnigroup"_s), 1);
        QCOMPARE(count(u"/user/101/acl/permission"_s), 1);
        QCOMPARE(count(u"/sound"_s), 1);
        QCOMPARE(s.registry.chats()->count(), 1);
    }

    // After the session ended (here a refused refresh) nothing more goes to the service: the
    // step under way starts no further one, a manager asked later sends nothing, and no request
    // ever left without its token.
    void theChainStopsWhenTheSessionEnds_data()
    {
        QTest::addColumn<QString>("held");
        QTest::addColumn<QString>("neverAsked");
        QTest::newRow("contacts under way") << u"/user/contacts"_s << u"/user/omnigroup"_s;
        QTest::newRow("permissions under way") << u"/user/101/acl/permission"_s << u"/sound"_s;
    }
    void theChainStopsWhenTheSessionEnds()
    {
        QFETCH(QString, held);
        QFETCH(QString, neverAsked);
        session s(m_service);
        m_service.exchange.holdReplies("GET", held);
        QVERIFY(s.logIn());
        QTRY_COMPARE(m_service.exchange.heldCount(), 1);
        m_service.exchange.holdReplies("GET", held, false);

        m_service.login.revokeRefreshTokens();
        s.client.connections.refreshTokenRequest();
        QTRY_COMPARE(s.managers.auth()->status(), AuthStatus::RefreshTokenError);
        QVERIFY(s.client.rest.accessToken().isEmpty());

        const int asked = int(m_service.exchange.requests().size());
        m_service.exchange.releaseHeld();
        QTest::qWait(200);
        QCOMPARE(m_service.exchange.requests().size(), asked);
        QCOMPARE(count(neverAsked), 0);
        // A manager asked after the end sends nothing either.
        s.managers.history()->init();
        s.managers.calls()->call(u"0701"_s, u"501"_s);
        QTest::qWait(100);
        QCOMPARE(m_service.exchange.requests().size(), asked);

        for (const auto &request : m_service.exchange.requests()) {
            if (!request.path.startsWith(u"/oauth2/"_s))
                QVERIFY2(request.hasHeader("Authorization"), qPrintable(request.path));
        }
    }

    // A chat message from a colleague, in a room the user is not looking at, sounds the chat
    // tone through the tone the registry gives the chats.
    void aNewChatMessageSoundsTheChatTone()
    {
        session s(m_service);
        QVERIFY(s.logIn());
        QTRY_COMPARE(s.registry.chats()->count(), 1);
        const QString source = s.managers.chats()->notificationToneSource();
        const auto sounded = [&s, &source] {
            const auto tones = s.managers.findChildren<tone *>();
            return std::any_of(tones.begin(), tones.end(),
                               [&source](const tone *played) { return played->source() == source; });
        };
        QVERIFY(!sounded());
        m_service.exchange.pushEvent(u"ChatMessageCreate"_s,
                                     {{"id", "m-tone-1"},
                                      {"pbx_chat_room_id", "r1"},
                                      {"pbx_user_id", "102"},
                                      {"message", "Are you there?"},
                                      {"created", QDateTime::currentDateTimeUtc().toString(Qt::ISODate)}});
        QTRY_VERIFY(sounded());
    }
};

QTEST_MAIN(tst_modules)
#include "tst_modules.moc"
