/*
 * Starts every login and keeps the status that the user interface reads. With a password, login
 * calls tfaLogin, which posts the credentials and hands the reply to the connection manager.
 * Without one, the name goes to single sign-on when there is no selected account or the account
 * uses it; otherwise the selected account logs in with its stored refresh token. The status is set
 * by the connection manager, by single sign-on failures, and by the feed connecting during an
 * active session. Queued command-line logins run when the list's count changes and on init.
 */
#include "auth.h"

#include "connectionmanager.h"
#include "list.h"
#include "logger.h"
#include "logmodulename.h"
#include "restapimanager.h"
#include "saml.h"
#include "sessionrequests.h"
#include "settings.h"
#include "user.h"
#include "websocket.h"

namespace zov {

namespace {
// Splits the data of a pending login action: "user__sep__pass" gives the parts "user" and "pass".
const QString loginSeparator = QStringLiteral("__sep__");
}

auth::auth(restAPIManager &rest, connectionManager &connections, settings &store, saml &sso,
           websocket &feed, list *pendingActions, QObject *parent)
    : QObject(parent)
    , m_rest(rest)
    , m_connections(connections)
    , m_settings(store)
    , m_saml(sso)
    , m_feed(feed)
    , m_pendingActions(pendingActions)
{
    // Any change of the count runs the queue again, including a removal made by
    // processPendingActions itself.
    if (pendingActions)
        connect(pendingActions, &list::countChanged, this, &auth::processPendingActions);
    connect(&connections, &connectionManager::authStatusChanged, this, &auth::setStatus);
    // Success needs both the feed connected and an active session. A disconnect does not change
    // the status.
    connect(&feed, &websocket::connectedChanged, this, [this] {
        if (m_feed.connected() && m_connections.sessionActive())
            setStatus(AuthStatus::Success);
    });
    connect(&sso, &saml::aliasNotFound, this, &auth::aliasNotFound);
    connect(&sso, &saml::connectionFailed, this,
            [this] { setStatus(AuthStatus::ConnectionError); });
}

void auth::setStatus(AuthStatus::Enum status)
{
    m_status = status;
    emit statusChanged();
}

void auth::init()
{
    emit initialized();
    // Actions already queued when the list was connected did not change its count afterwards, so
    // they are run here.
    if (m_pendingActions && m_pendingActions->count() > 0)
        processPendingActions();
}

void auth::login(const QString &username)
{
    login(username, QString());
}

void auth::login(const QString &username, const QString &password)
{
    // Resets the status to None first, so a new attempt starts from None even when it ends with
    // the same status as the last one.
    setStatus(AuthStatus::None);
    const auto user = m_settings.selectedUserShared();
    if (!password.isEmpty()) {
        tfaLogin(username, password, QString());
        return;
    }
    if (!user || user->isSaml()) {
        m_saml.login(username);
        return;
    }
    // The stored token is used only for the selected account's own login; any other user name
    // starts nothing and leaves the status None.
    if (user->login() != username)
        return;
    logger::instance()->info(moduleName(this), u"login using refresh token"_qs);
    const QString token = user->refreshToken();
    m_saml.cancel();
    m_settings.init(username, token, false);
    m_connections.loginWithRefreshToken(username, token);
}

void auth::tfaLogin(const QString &username, const QString &password, const QString &code)
{
    logger::instance()->info(moduleName(this), u"login using credentials"_qs);
    m_saml.cancel();
    m_connections.startLogin();
    // The request uses the connection manager's timeout. watchLoginReply is called before send, so
    // the connection manager reads the reply.
    networkRequest *request = sessionRequests(m_rest.apiUrl(), m_connections.requestTimeout())
                                  .credentials(username, password, code);
    m_connections.watchLoginReply(request);
    m_rest.send(request);
}

// Single sign-on knows no account for the address: an account that used it but has a stored
// token logs in with that token instead.
void auth::aliasNotFound(const QString &email)
{
    const auto user = m_settings.selectedUserShared();
    // setIsSaml(false) runs before login, so login takes the refresh-token path rather than going
    // back to single sign-on. If the account's login differs from the address, nothing starts.
    if (user && user->isSaml() && !user->refreshToken().isEmpty()) {
        user->setIsSaml(false);
        login(email, QString());
        return;
    }
    setStatus(AuthStatus::SamlAliasNotFound);
}

void auth::processPendingActions()
{
    // Removing an action changes the count, which calls this again.
    if (!m_pendingActions || m_processingActions)
        return;
    QList<QStringList> logins;
    m_processingActions = true;
    // Rows are walked from the end, so each removal leaves the rows still to visit at the same
    // index.
    for (int row = m_pendingActions->count() - 1; row >= 0; --row) {
        const auto action = m_pendingActions->at(row);
        if (!action || action->property("type").toString() != u"login")
            continue;
        logins << action->property("data").toString().split(loginSeparator);
        m_pendingActions->remove(row);
    }
    // The flag is cleared before any login starts; logins run only after the walk over the list
    // has finished.
    m_processingActions = false;
    // An action without user name and password cannot log in; it is dropped.
    for (const QStringList &parts : std::as_const(logins)) {
        // Parts beyond the second are ignored.
        if (parts.size() >= 2)
            login(parts[0], parts[1]);
    }
}

} // namespace zov
