#pragma once

#include "authstatus.h"

#include <QObject>
#include <QPointer>

namespace zov {

class connectionManager;
class list;
class restAPIManager;
class saml;
class settings;
class websocket;

/*
 * The login module: holds the login status that the user interface follows and starts every
 * login, by user name and password (with a two-factor code when the service asks for one), by
 * the refresh token stored for the selected account, by single sign-on, or from a pending
 * command-line login. The connection manager reads the replies and reports failures through
 * authStatusChanged; the status becomes Success when the event feed of a running session
 * connects.
 */
class auth : public QObject
{
    Q_OBJECT
    Q_PROPERTY(zov::AuthStatus::Enum status READ status NOTIFY statusChanged)

public:
    // pendingActions: the command-line actions waiting for a login (items with the properties
    // "type" and "data"); may be null.
    auth(restAPIManager &rest, connectionManager &connections, settings &store, saml &sso,
         websocket &feed, list *pendingActions = nullptr, QObject *parent = nullptr);

    AuthStatus::Enum status() const { return m_status; }

public slots:
    void init();
    void login(const QString &username, const QString &password);
    void login(const QString &username);
    void tfaLogin(const QString &username, const QString &password, const QString &code);

signals:
    void initialized();
    // Emitted on every assignment of the status, also when it does not change.
    void statusChanged();

private slots:
    void processPendingActions();

private:
    void setStatus(AuthStatus::Enum status);
    void aliasNotFound(const QString &email);

    AuthStatus::Enum m_status = AuthStatus::None;
    restAPIManager &m_rest;
    connectionManager &m_connections;
    settings &m_settings;
    saml &m_saml;
    websocket &m_feed;
    QPointer<list> m_pendingActions;
    bool m_processingActions = false;
};

} // namespace zov
