#pragma once

#include "authstatus.h"

#include <QDateTime>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <chrono>
#include <functional>

namespace zov {

class networkRequest;
struct sessionAnswer;
class restAPIManager;
class saml;
class settings;
class websocket;

/*
 * Keeps the session's OAuth 2 tokens alive. It reads the reply of every login and token refresh,
 * hands the access token to the REST client and the event feed, stores the refresh token on the
 * account that logged in, refreshes the access token when less than 60 s remain (checked every
 * 10 s), validates every new token with the ping before the feed opens, and revalidates after the
 * machine wakes.
 *
 * A session runs from the start of a login until a failure that needs a new login. Only a running
 * session reacts to refused tokens (REST 401s, the feed's 401), to waking and to the check timer,
 * so a refused refresh never starts another one. A login must reach the connected feed within the
 * login time limit; a login whose requests get no answer ends at once with ConnectionError.
 * Answers that belong to an ended session are dropped.
 */
class connectionManager : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool connected READ connected NOTIFY connectedChanged)

public:
    using clockFunction = std::function<QDateTime()>;

    explicit connectionManager(QObject *parent = nullptr);
    // Wires the manager to the objects it drives, and single sign-on to the REST client; called
    // once, after they all exist. The machine's sleep and wake arrive through setHibernated.
    void init(restAPIManager &rest, websocket &feed, settings &store, saml &sso);

    bool connected() const { return m_connected; }
    void setConnected(bool connected);
    bool sessionActive() const { return m_session; }
    bool refreshing() const { return m_refreshing; }
    QString accessToken() const { return m_accessToken; }
    QString refreshToken() const { return m_refreshToken; }
    QDateTime expiry() const { return m_expiry; }

    void setRefreshToken(const QString &token) { m_refreshToken = token; }
    // A login starts: from now on it has the login time limit to reach the connected feed.
    void startLogin();
    // A stored-token login: the account's refresh token is refreshed, which logs it in.
    void loginWithRefreshToken(const QString &login, const QString &refreshToken);
    // The reply of this credentials request completes the login.
    void watchLoginReply(networkRequest *request);

    // Timing; tests shorten them.
    void setCheckInterval(std::chrono::milliseconds interval)
    {
        m_checkTimer.setInterval(interval);
    }
    void setRetryDelay(std::chrono::milliseconds delay) { m_retryTimer.setInterval(delay); }
    void setLoginTimeout(std::chrono::milliseconds timeout) { m_loginTimer.setInterval(timeout); }
    void setRequestTimeout(std::chrono::milliseconds timeout) { m_requestTimeout = timeout; }
    void setClock(clockFunction now) { m_now = std::move(now); }
    std::chrono::milliseconds requestTimeout() const { return m_requestTimeout; }

public slots:
    void refreshTokenRequest();
    void validateAccessToken();
    // The machine goes to sleep (true) or wakes (false).
    void setHibernated(bool hibernated);

signals:
    void connectedChanged();
    void tfaCodeRequired(const QString &username, const QString &password);
    void authStatusChanged(zov::AuthStatus::Enum status);
    void accessTokenRefreshed();
    void accessTokenValidationSuccess();
    void accessTokenValidationFailed();

private slots:
    void samlAuthorizationFinished(const QString &accessToken, const QString &refreshToken,
                                   int expiresIn);

private:
    // The user data of a credentials request; empty for a refresh.
    struct credentials
    {
        bool isLogin = false;
        QString username;
        QString password;
        QString code;
    };
    void watchReply(networkRequest *request, const credentials &login);
    void handleReply(const sessionAnswer &answer, const credentials &login);
    void refreshingTokenFailed(const sessionAnswer &answer);
    void validated(const sessionAnswer &answer);
    static bool isPong(const sessionAnswer &answer);
    void takeTokens(const QString &accessToken, int expiresIn);
    void storeRefreshToken();
    void feedRefusedToken();
    void checkExpiry();
    // Ends the session: timers stopped, tokens taken from the REST client and the feed.
    void stopSession();
    void endSession(zov::AuthStatus::Enum status);

    QString m_accessToken;
    QString m_refreshToken;
    QTimer m_checkTimer;
    QDateTime m_expiry;
    bool m_connected = false;
    bool m_refreshing = false;

    bool m_session = false;
    // Each session has its own number; replies of earlier ones are dropped.
    int m_generation = 0;
    // The login (user name or single-sign-on address) of the session's account.
    QString m_account;
    QTimer m_retryTimer;
    QTimer m_loginTimer;
    std::chrono::milliseconds m_requestTimeout = std::chrono::seconds(30);
    clockFunction m_now = [] { return QDateTime::currentDateTime(); };
    // The feed refused a token and a refresh was asked for; the token it brings is marked, and
    // a refusal of that one too ends the session instead of refreshing again.
    bool m_refreshForFeed = false;
    QString m_tokenAfterFeedRefusal;

    QPointer<restAPIManager> m_rest;
    QPointer<websocket> m_feed;
    QPointer<settings> m_settings;
    QPointer<saml> m_saml;
};

} // namespace zov
