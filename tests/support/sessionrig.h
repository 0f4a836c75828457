#pragma once

#include "auth.h"
#include "connectionmanager.h"
#include "list.h"
#include "restapimanager.h"
#include "saml.h"
#include "settings.h"
#include "standinexchange.h"
#include "standinlogin.h"
#include "websocket.h"

#include <QList>
#include <QUrl>

namespace zov::test {

// The stand-in exchange with its login side and one account per login kind.
struct standInService
{
    static standInAccount passwordUser();
    static standInAccount tfaUser();
    static standInAccount ssoUser();

    standInService();
    int requestCount(const QByteArray &method, const QString &path) const
    {
        return int(exchange.requests(method, path).size());
    }

    standInExchange exchange;
    standInLogin login{exchange};
    bool started = false;
};

/*
 * The client's session objects wired as the application wires them, pointed at a stand-in
 * service. Timers are short so tests never wait for real seconds; the sign-on browser is
 * captured in openedPages. Each client reads the settings files that the previous one wrote.
 */
class sessionClient
{
public:
    explicit sessionClient(const standInService &service);
    ~sessionClient();

    // Deletes both settings files, for a test that starts on a new machine.
    static void removeSettings();
    // Logs the account in with its password; false when the status did not become Success.
    bool logIn(const standInAccount &account);
    // Waits until the login status is `status`; false when it did not come.
    bool waitForStatus(AuthStatus::Enum status, int timeoutMs = 5000);

    restAPIManager rest;
    websocket feed;
    zov::settings store;
    saml sso;
    connectionManager connections;
    zov::list pendingActions;
    auth session{rest, connections, store, sso, feed, &pendingActions};
    QList<QUrl> openedPages;
};

} // namespace zov::test
