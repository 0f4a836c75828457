#pragma once

#include "auth.h"
#include "connectionmanager.h"
#include "headset.h"
#include "headsetsmanager.h"
#include "jsonobjectstream.h"
#include "models.h"
#include "restapimanager.h"
#include "saml.h"
#include "settings.h"
#include "sip.h"
#include "websocket.h"

#include <QJsonObject>
#include <QList>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <map>
#include <memory>

namespace zov::test {

// A helper played by the test: it holds a helper's port, so that the link's own helper program
// finds the port taken and the link connects here, as to another running instance.
class fakeHelper : public QObject
{
    Q_OBJECT

public:
    fakeHelper();

    ushort port() const { return m_server.serverPort(); }
    QTcpSocket *connection() const { return m_connection; }
    int connectionCount() const { return m_connections; }
    void send(const QByteArray &bytes);
    void send(const QJsonObject &message);
    // Requests received, as "type id", pings and the link's greeting left out.
    QStringList requests;
    int pings = 0;

signals:
    void accepted();

private:
    QTcpServer m_server;
    QTcpSocket *m_connection = nullptr;
    zov::jsonObjectStream m_stream;
    int m_connections = 0;
};

// Helper programs for some of the types in a folder of their own: each is the protocol helper,
// which announces a headset on every connection and answers each request with the log line
// "request id". Ports are free ones, so tests run side by side.
struct helperFolder
{
    explicit helperFolder(const QList<HeadsetType> &installed);

    QTemporaryDir dir;
    headset::options options;
};

// The headsets manager as the application builds it, with helpers played by the test for the
// `faked` types, over a softphone front whose engine is the fake one beside the test program (it
// records each request it gets), and with session, settings and registry objects of its own.
// Until startSession() there is no session, so the local user's headset switches are not wired.
class managerRig
{
public:
    // heldPorts: types whose helper the caller runs itself, on that port, with heldToken.
    explicit managerRig(const QList<HeadsetType> &faked,
                        const QHash<HeadsetType, ushort> &heldPorts = {},
                        const QByteArray &heldToken = {});
    // Ends the softphone's thread the way the application's exit does.
    ~managerRig();

    bool engineStarted() const { return m_engineStarted; }
    // The event feed connected: the manager wires the local user's switches.
    void startSession()
    {
        connections.setConnected(true);
        manager->localUserSelected();
    }
    // Requests the engine got since the last call, oldest first.
    static QStringList takeEngineRequests();
    // When the engine last got an answer request (steady clock, ns).
    static qint64 lastAnswerNs();
    // Waits until every faked helper's link is connected.
    bool linksConnected() const;
    zovPref::audio *audio() const { return store.selectedUserLocal()->audio(); }

    restAPIManager rest;
    zov::settings store;
    connectionManager connections;
    saml sso;
    websocket feed;
    auth login{rest, connections, store, sso, feed};
    models registry{rest};
    std::unique_ptr<zov::sip> softphone;
    helperFolder folder;
    std::map<HeadsetType, std::unique_ptr<fakeHelper>> helpers;
    std::unique_ptr<headsetsManager> manager;

private:
    bool m_engineStarted = false;
};

// Quick timing for tests.
sdk::timing quickTiming();
ushort freePort();

} // namespace zov::test
