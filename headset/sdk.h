#pragma once

#include "headsettype.h"
#include "jsonobjectstream.h"

#include <QDeadlineTimer>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QProcess>
#include <QTcpSocket>
#include <QTimer>

#include <chrono>
#include <functional>

/*
 * The link to one headset helper program: it starts the helper from the program's folder as a
 * child process, connects to the helper's local port, pings it, and starts or reconnects it again
 * after a failure. The helper is told its port through the environment ("ZOV_HELPER_PORT"), so
 * links on other ports (tests) run side by side.
 *
 * Every start of the helper gets a fresh random token in its environment ("ZOV_HELPER_TOKEN";
 * never on its command line, which every local user can read), and the link's first message on
 * each connection is the greeting that carries it: the helper serves nothing else, not even a
 * web page in the user's browser. A helper that this link did not start (the port was taken, as
 * a rule by the helper of another instance of the program) drops the link after its greeting;
 * the link then waits as for a foreign holder and starts its own once that one has ended.
 *
 * Two things are not retried: a helper program that is not installed (reported once), and a port
 * held by another user's process or by a helper that refused the greeting, which is neither
 * talked to nor listened to; the link looks again only after foreignHolderDelay.
 */
class sdk : public QObject
{
    Q_OBJECT

public:
    struct timing
    {
        std::chrono::milliseconds connectDelay{3000}; // after the helper started
        std::chrono::milliseconds pingInterval{10000};
        std::chrono::milliseconds restartDelay{5000}; // start or connect again after a failure
        std::chrono::milliseconds foreignHolderDelay{60000};
        std::chrono::milliseconds terminateWait{3000}; // for the helper at the end
    };
    // Whether the far end of a connected socket belongs to this user.
    using peerCheck = std::function<bool(const QTcpSocket &)>;

    // Builds the link and starts its helper.
    sdk(HeadsetType type, ushort port, const QString &applicationDir);
    // A token given here is handed to every start of the helper in place of a fresh random one:
    // for a helper that the caller serves itself (benchmarks), which must know the token.
    sdk(HeadsetType type, ushort port, const QString &applicationDir, const timing &times,
        peerCheck ownPeer, const QByteArray &fixedToken = {});
    // Ends the helper, waiting up to terminateWait for it.
    ~sdk() override;

    HeadsetType type() const { return m_type; }
    ushort port() const { return m_port; }
    QString program() const { return m_process.program(); }
    bool isEnabled() const { return m_enabled; }
    bool isDeviceConnected() const { return m_deviceConnected; }
    bool isConnected() const;
    QProcess::ProcessState processState() const { return m_process.state(); }
    qint64 processId() const { return m_process.processId(); }

    void setEnabled(bool enabled) { m_enabled = enabled; }
    void setDeviceConnected(bool connected) { m_deviceConnected = connected; }

    // Writes one request; without a connection it is dropped with an error.
    void sendRequest(const QString &type, int callId);
    static QByteArray jsonToByteArray(const QJsonObject &object);

    // The helper's messages completed by one read of its connection; a message may span reads.
    QList<QJsonObject> readMessages(const QByteArray &data);

    // Asks the helper to end without waiting (the destructor then waits for it).
    void terminateHelper();

signals:
    void error(QString text);
    void log(QString text);
    void socketReadyRead(QByteArray data);

private slots:
    void connectSocket();

private:
    void startProcess();
    void delayedStartProcess(std::chrono::milliseconds delay);
    void delayedSocketConnection(std::chrono::milliseconds delay);
    // False, after saying so once, when the helper program is not there to start.
    bool helperInstalled();
    void socketConnected();
    // Neither starts nor connects until foreignHolderDelay has passed, then starts the helper.
    void waitForHolder();
    // The helper on the port is not the one this link started, which found the port taken, and
    // it closed the connection after the greeting without a word: it serves another instance of
    // the program, whose token it holds.
    bool greetingRefused() const;
    // Logs the refusal once and waits as for a foreign holder.
    void holderRefusedGreeting();
    QString displayText() const { return headsetTypeToString(m_type); }

    HeadsetType m_type;
    ushort m_port;
    timing m_timing;
    peerCheck m_ownPeer;
    QProcess m_process;
    QProcessEnvironment m_environment;
    QByteArray m_fixedToken;
    // The token of the latest start of the helper.
    QByteArray m_token;
    QTcpSocket m_socket;
    QTimer m_pingTimer;
    zov::jsonObjectStream m_stream;
    // Running while a port held by another user's process keeps the link quiet.
    QDeadlineTimer m_foreignHolderWait;
    bool m_enabled = false;
    bool m_deviceConnected = false;
    bool m_missingReported = false;
    bool m_ending = false;
    // The latest start of the helper ended with code 1: another helper holds the port.
    bool m_portTaken = false;
    // The current connection was greeted, and whether the far end has sent anything on it.
    bool m_greeted = false;
    bool m_heard = false;
    // The refused greeting was logged; again only after a helper has served the link.
    bool m_refusalLogged = false;
};
