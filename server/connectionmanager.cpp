/*
 * Drives the session's token cycle. A login or refresh reply goes through watchReply and
 * handleReply to takeTokens, which hands the access token to the REST client and the feed and
 * emits accessTokenRefreshed. That queued signal runs validateAccessToken, whose ping either emits
 * accessTokenValidationSuccess, which opens the feed, or leads back to refreshTokenRequest. All
 * paths share m_session, m_refreshing and m_generation: stopSession raises the generation so
 * answers still under way are dropped, and m_refreshing keeps a second refresh from starting while
 * one is out. init must run first, since refreshTokenRequest and validateAccessToken do nothing
 * without the REST client.
 */
#include "connectionmanager.h"

#include "logger.h"
#include "logmodulename.h"
#include "networkrequest.h"
#include "restapimanager.h"
#include "saml.h"
#include "sessionrequests.h"
#include "settings.h"
#include "user.h"
#include "utility.h"
#include "websocket.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace zov {

connectionManager::connectionManager(QObject *parent)
    : QObject(parent)
{
    // The check timer repeats, and checkExpiry refreshes once 60 s or less remain. A token with
    // more than 60 s left is therefore refreshed with between 50 and 60 s to spare.
    m_checkTimer.setInterval(std::chrono::seconds(10));
    // After a failed refresh, refreshingTokenFailed starts this single-shot timer, and its timeout
    // runs refreshTokenRequest once. Coarse accuracy is enough for a 5 s pause.
    m_retryTimer.setInterval(std::chrono::seconds(5));
    m_retryTimer.setSingleShot(true);
    m_retryTimer.setTimerType(Qt::CoarseTimer);
    // The login has this single-shot time limit to reach a connected feed. The feed's
    // connectedChanged handler stops the timer, and so does stopSession.
    m_loginTimer.setInterval(std::chrono::seconds(60));
    m_loginTimer.setSingleShot(true);
    connect(&m_checkTimer, &QTimer::timeout, this, &connectionManager::checkExpiry);
    connect(&m_retryTimer, &QTimer::timeout, this, &connectionManager::refreshTokenRequest);
    connect(&m_loginTimer, &QTimer::timeout, this, [this] {
        logger::instance()->warning(moduleName(this), u"login timed out"_qs);
        endSession(AuthStatus::ConnectionError);
    });
}

// The REST client, the feed, the settings and single sign-on must outlive the QPointer members set
// here, or those members read as null afterwards.
void connectionManager::init(restAPIManager &rest, websocket &feed, settings &store, saml &sso)
{
    m_rest = &rest;
    m_feed = &feed;
    m_settings = &store;
    m_saml = &sso;
    // Single sign-on sends through the same REST client; it is built after single sign-on.
    sso.setRestAPIManager(&rest);
    // Queued connections run their slots from the event loop after the emitting method has
    // returned. For example, takeTokens emits accessTokenRefreshed before it sets m_expiry, and
    // the validation still starts only after m_expiry is set.
    const auto queued = Qt::QueuedConnection;
    connect(
        &rest, &restAPIManager::authorizationFailed, this,
        [this] {
            // Only a running session answers a REST 401 with a refresh, so requests refused after
            // endSession start nothing.
            if (m_session)
                refreshTokenRequest();
        },
        queued);
    connect(this, &connectionManager::accessTokenValidationSuccess, &feed,
            &websocket::initConnection, queued);
    // Every new access token is checked with the ping before the feed may open.
    connect(this, &connectionManager::accessTokenRefreshed, this,
            &connectionManager::validateAccessToken, queued);
    // A ping that is answered but not with the pong ends here, in a new refresh.
    connect(this, &connectionManager::accessTokenValidationFailed, this,
            &connectionManager::refreshTokenRequest, queued);
    connect(&sso, &saml::authorizationSuccess, this, &connectionManager::samlAuthorizationFinished,
            queued);
    // This handler is connected directly, not queued, so it sees the feed's state at the moment it
    // changes.
    connect(&feed, &websocket::connectedChanged, this, [this] {
        // A connection that opens while a refresh runs carries the old token and is closed.
        if (m_refreshing)
            return;
        // The manager's connected state follows the feed's. The ping's success set it to true
        // earlier.
        setConnected(m_feed->connected());
        if (m_feed->connected())
            m_loginTimer.stop();
    });
    // The feed's refusal goes to feedRefusedToken, which decides between one more refresh and
    // ending the session.
    connect(&feed, &websocket::authorizationFailed, this, &connectionManager::feedRefusedToken,
            queued);
}

void connectionManager::setConnected(bool connected)
{
    // connectedChanged is emitted only on a real change.
    if (m_connected == connected)
        return;
    m_connected = connected;
    emit connectedChanged();
}

void connectionManager::startLogin()
{
    // stopSession raises the generation and resets the flags and timers first. Replies of any
    // earlier session are dropped, and a refresh can start at once.
    stopSession();
    m_session = true;
    m_loginTimer.start();
}

void connectionManager::loginWithRefreshToken(const QString &login, const QString &refreshToken)
{
    startLogin();
    m_account = login;
    m_refreshToken = refreshToken;
    // m_refreshing was reset by startLogin, so this refresh is sent at once. It also runs under
    // the login time limit.
    refreshTokenRequest();
}

void connectionManager::setHibernated(bool hibernated)
{
    // Going to sleep changes nothing. Waking revalidates the token, but only inside a session.
    if (hibernated)
        return;
    logger::instance()->info(moduleName(this), u"hibernated changed"_qs);
    if (m_session)
        validateAccessToken();
}

void connectionManager::checkExpiry()
{
    // m_expiry stays invalid until the first tokens arrive. Example: with expiry at 12:00:00, a
    // check at 11:59:05 gives 12:00:05, which is not earlier than the expiry, so a refresh starts.
    if (m_expiry.isValid() && m_now().addSecs(60) >= m_expiry)
        refreshTokenRequest();
}

void connectionManager::refreshTokenRequest()
{
    // One refresh at a time; a second call during a refresh returns here. Before init there is no
    // REST client, and nothing happens.
    if (m_refreshing || !m_rest)
        return;
    // Before the refresh goes out, the old access token is taken from the REST client and the feed
    // and the feed is closed. Nothing keeps running on a token that is about to be replaced.
    m_retryTimer.stop();
    setConnected(false);
    m_feed->setAccessToken(QString());
    m_feed->closeConnection();
    m_rest->clear();
    m_rest->requestClear();
    m_rest->setAccessToken(QString());
    // While this flag is set, the feed's connection changes are ignored and ping failures are
    // dropped.
    m_refreshing = true;

    networkRequest *request =
        sessionRequests(m_rest->apiUrl(), m_requestTimeout).refresh(m_refreshToken);
    // Empty credentials mark the request as a refresh, so a failed answer goes to
    // refreshingTokenFailed.
    watchReply(request, {});
    logger::instance()->info(moduleName(this), u"refreshing access token"_qs);
    m_rest->send(request);
}

void connectionManager::watchLoginReply(networkRequest *request)
{
    // The request's user data decides how a 402 is read: with a tfaCode it is a refused code,
    // without one the code is asked for.
    watchReply(request, {true, request->userData(u"username"_qs).toString(),
                         request->userData(u"password"_qs).toString(),
                         request->userData(u"tfaCode"_qs).toString()});
}

// The answer of a login or refresh request, from the event loop; answers that come after their
// session ended are dropped.
void connectionManager::watchReply(networkRequest *request, const credentials &login)
{
    // The generation is captured when the request is sent. If stopSession has raised it by the
    // time the answer comes, the answer is ignored.
    const int generation = m_generation;
    sessionRequests::whenAnswered(request, this,
                                  [this, generation, login](const sessionAnswer &answer) {
                                      if (generation != m_generation)
                                          return;
                                      // A failed login still goes to handleReply, which turns its
                                      // HTTP status into the matching AuthStatus.
                                      if (answer.failed() && !login.isLogin)
                                          refreshingTokenFailed(answer);
                                      else
                                          handleReply(answer, login);
                                  });
}

void connectionManager::handleReply(const sessionAnswer &answer, const credentials &login)
{
    // The flag is cleared first, so every outcome below leaves room for a later refresh.
    m_refreshing = false;
    // A body that is not a JSON object gives an empty object.
    const QJsonObject reply = QJsonDocument::fromJson(answer.body).object();

    // A refresh answered with something other than tokens or a refusal (a captive portal, a
    // proxy's error page, an empty body) came from the network, not the service: retried as a
    // network failure.
    const bool unusable = reply.isEmpty()
                              ? answer.status != 401 && answer.status != 402
                              : !reply.contains(u"error") && !reply.contains(u"access_token");
    // Example: a refresh answered with status 200 and an empty body is unusable and is retried.
    // With status 401 and an empty body it is not, and it falls through to the status checks.
    if (!login.isLogin && unusable) {
        logger::instance()->warning(moduleName(this), u"unusable refresh answer"_qs,
                                    u"status: "_qs + QString::number(answer.status));
        refreshingTokenFailed(answer);
        return;
    }

    if (!reply.isEmpty()) {
        // A login reply without an access token is as unusable as one that reports an error.
        if (reply.contains(u"error") || !reply.contains(u"access_token")) {
            endSession(AuthStatus::UnknownError);
            return;
        }
        // A refresh keeps the account of the session's login; only a login names a new one.
        if (login.isLogin)
            m_account = login.username;
        if (reply.contains(u"refresh_token")) {
            m_refreshToken = utility::parseString(reply.value(u"refresh_token"));
            // A login registers the account and its token with the settings, passing false where
            // the single-sign-on path passes true. A refresh only updates the stored token.
            if (login.isLogin)
                m_settings->init(m_account, m_refreshToken, false);
            else
                storeRefreshToken();
            // The service has revoked the previous token: the new one is stored at once, not at
            // the next autosave, so a crash or the desktop's end leaves a working one behind.
            m_settings->flush();
        }
        // A missing expires_in reads as -1, and takeTokens turns that into an expiry of now, so
        // the next check refreshes at once.
        takeTokens(utility::parseString(reply.value(u"access_token")),
                   utility::parseInt(reply.value(u"expires_in"), -1));
        return;
    }
    if (answer.status == 401) {
        endSession(AuthStatus::CredentialsError);
        return;
    }
    if (answer.status == 402) {
        // A 402 after a code was sent means the code was refused.
        if (!login.code.isEmpty()) {
            endSession(AuthStatus::TFACodeError);
            return;
        }
        // The login waits for the user's code; sending it starts a new login.
        stopSession();
        emit tfaCodeRequired(login.username, login.password);
        return;
    }
    // Nothing usable came back. A login must not leave its screen waiting.
    endSession(answer.status == 0 ? AuthStatus::ConnectionError : AuthStatus::UnknownError);
}

void connectionManager::takeTokens(const QString &accessToken, int expiresIn)
{
    m_accessToken = accessToken;
    // A refresh asked for by the feed's refusal marks the token it brings. feedRefusedToken ends
    // the session if the feed refuses that one too.
    if (m_refreshForFeed) {
        m_refreshForFeed = false;
        m_tokenAfterFeedRefusal = accessToken;
    }
    m_rest->setAccessToken(accessToken);
    m_feed->setAccessToken(accessToken);
    emit accessTokenRefreshed();
    // qMax keeps a negative lifetime from putting the expiry in the past. Example: -1 becomes 0,
    // an expiry of now.
    m_expiry = m_now().addSecs(qMax(expiresIn, 0));
    // start() also restarts a running check timer, so each new token begins a full check interval.
    m_checkTimer.start();
}

// A refresh replaces the refresh token of the account that logged in, whichever account the
// login screen has selected since.
void connectionManager::storeRefreshToken()
{
    // If no account is found, or the entry is not a user, the new refresh token is kept only in
    // memory.
    const auto account = m_settings->usersShared()->find(m_account).objectCast<zovPref::user>();
    if (account)
        account->setRefreshToken(m_refreshToken);
}

void connectionManager::refreshingTokenFailed(const sessionAnswer &answer)
{
    m_refreshing = false;
    m_rest->clear();
    m_rest->requestClear();
    m_feed->setAccessToken(QString());
    // A refused refresh token ends the session with no retry; the password is needed again.
    if (answer.error == QNetworkReply::ProtocolInvalidOperationError || answer.status == 401) {
        endSession(AuthStatus::RefreshTokenError);
        return;
    }
    // A stored-token login that gets no answer fails at once; a running session keeps trying.
    if (m_loginTimer.isActive() && answer.unanswered()) {
        endSession(AuthStatus::ConnectionError);
        return;
    }
    // In 5 s the retry timer runs refreshTokenRequest again. m_refreshing is already cleared, so
    // it goes ahead.
    m_retryTimer.start();
}

void connectionManager::validateAccessToken()
{
    if (!m_rest)
        return;
    logger::instance()->info(moduleName(this), u"validating access token"_qs);
    networkRequest *request = sessionRequests(m_rest->apiUrl(), m_requestTimeout).ping();
    const int generation = m_generation;
    // The ping's answer counts only for the session that sent it.
    sessionRequests::whenAnswered(request, this, [this, generation](const sessionAnswer &answer) {
        if (generation == m_generation)
            validated(answer);
    });
    m_rest->send(request);
}

bool connectionManager::isPong(const sessionAnswer &answer)
{
    // Only a JSON array that holds the string "pong" passes. An object, an empty body or invalid
    // JSON gives an empty array, and the check fails.
    return QJsonDocument::fromJson(answer.body).array().contains(u"pong"_qs);
}

void connectionManager::validated(const sessionAnswer &answer)
{
    // A refresh started meanwhile cancelled the ping; its own token is validated next.
    if (answer.failed() && m_refreshing)
        return;
    if (!answer.failed() && isPong(answer)) {
        logger::instance()->info(moduleName(this), u"access token validation succeeded"_qs);
        // The connected state is set before the queued accessTokenValidationSuccess opens the
        // feed.
        setConnected(true);
        emit accessTokenValidationSuccess();
        return;
    }
    logger::instance()->warning(moduleName(this), u"access token validation failed"_qs);
    if (answer.failed()) {
        // During a login, a ping with no answer ends the session instead of refreshing.
        if (m_loginTimer.isActive() && answer.unanswered()) {
            endSession(AuthStatus::ConnectionError);
            return;
        }
        m_feed->closeConnection();
        refreshTokenRequest();
        return;
    }
    // An answered but wrong ping clears the feed's token. The signal then leads, through the
    // queued connection in init, to a refresh.
    setConnected(false);
    m_feed->setAccessToken(QString());
    emit accessTokenValidationFailed();
}

void connectionManager::feedRefusedToken()
{
    // Outside a session, a refusal from the feed is ignored.
    if (!m_session)
        return;
    // Example: the feed refuses token A, a refresh brings B and marks it, and the feed then
    // refuses B, so the session ends. An empty token never matches.
    if (!m_accessToken.isEmpty() && m_accessToken == m_tokenAfterFeedRefusal) {
        logger::instance()->warning(moduleName(this), u"event feed refused a new access token"_qs);
        endSession(AuthStatus::RefreshTokenError);
        return;
    }
    m_refreshForFeed = true;
    refreshTokenRequest();
}

void connectionManager::samlAuthorizationFinished(const QString &accessToken,
                                                  const QString &refreshToken, int expiresIn)
{
    // startLogin resets any earlier session, and the login time limit runs until the feed
    // connects.
    startLogin();
    m_refreshToken = refreshToken;
    m_account = m_saml->email();
    // takeTokens comes before the settings are written, and its queued signal starts the
    // validation.
    takeTokens(accessToken, expiresIn);
    m_settings->init(m_account, refreshToken, true);
    // The token is written to storage at once, as in handleReply.
    m_settings->flush();
}

void connectionManager::stopSession()
{
    // Raising the generation drops every login, refresh and ping answer still under way.
    ++m_generation;
    m_session = false;
    m_refreshing = false;
    m_refreshForFeed = false;
    m_checkTimer.stop();
    m_retryTimer.stop();
    m_loginTimer.stop();
    setConnected(false);
    // Before init there is no REST client, and no tokens to take back.
    if (m_rest) {
        m_rest->setAccessToken(QString());
        m_feed->setAccessToken(QString());
        m_feed->closeConnection();
    }
}

void connectionManager::endSession(AuthStatus::Enum status)
{
    // The session is stopped before the status goes out, so listeners of authStatusChanged already
    // see no session and no connection.
    stopSession();
    emit authStatusChanged(status);
}

} // namespace zov
