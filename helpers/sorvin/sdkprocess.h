#pragma once

#include <QMap>
#include <QNetworkAccessManager>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <functional>

#include "abstractsdkprocess.h"

class QNetworkReply;

namespace zov::sorvin {

// Bridges the helper protocol to the Plantronics hub, a vendor service on this machine with a
// local HTTP interface: call requests become the hub's call-state requests, and the headset's
// buttons, polled from the hub's event queues, become messages to the main program for the call
// it last activated.
class sdkProcess : public abstractSdkProcess
{
    Q_OBJECT

public:
    static constexpr quint16 defaultHubPort = 32017;

    struct call
    {
        int id = -1;
        int direction = 0; // 0 incoming, 1 outgoing
        int state = 1;     // 1 ringing, 2 active, 3 held
        bool muted = false;
    };
    enum direction { incoming = 0, outgoing = 1 };
    enum state { ringing = 1, active = 2, held = 3 };

    sdkProcess(int argc, char **argv, ushort port);
    ~sdkProcess() override;

    // The hub's base address; the port may also come from the environment variable
    // "ZOV_HUB_PORT" (tests).
    void setHubBase(const QUrl &base) { m_hubBase = base; }
    QUrl hubBase() const { return m_hubBase; }
    void setPollInterval(std::chrono::milliseconds interval) { m_pollTimer.setInterval(interval); }
    void setRestartInterval(std::chrono::milliseconds interval)
    {
        m_restartTimer.setInterval(interval);
    }
    // Bound of the release and unregister waits when the helper stops.
    void setStopTimeout(std::chrono::milliseconds timeout) { m_stopTimeout = timeout; }

    // The compact JSON object {key: text}, percent-encoded as a query value.
    static QByteArray jsonUri(const QString &key, const QString &text);
    static QByteArray jsonUri(const QString &key, int number);

    const QMap<int, call> &calls() const { return m_calls; }
    int activeCallId() const { return m_activeCallId; }
    QString sessionHash() const { return m_sessionHash; }
    bool sessionRegistered() const { return m_sessionRegistered; }

protected:
    void setCallActivate(int callId) override;
    void setCallHold(int callId) override;
    void setCallUnhold(int callId) override;
    void setCallIncoming(int callId) override;
    void setCallOutgoing(int callId) override;
    void setCallMicrophoneMute(int callId) override;
    void setCallMicrophoneUnmute(int callId) override;
    void setCallLocalAnswer(int callId) override;
    void setCallLocalHangup(int callId) override;
    void setCallLocalReject(int callId) override;
    void setCallRemoteAnswer(int callId) override;
    void setCallRemoteHangup(int callId) override;
    void setCallRemoteReject(int callId) override;
    void initProcess() override;
    void stopProcess() override;

private slots:
    void restart();
    void pollEvents();
    void requestAttachDevice();
    void requestReleaseDevice();
    void requestSessionRegister();
    void requestSessionUnregister();

private:
    using replyHandler = std::function<void(QNetworkReply *)>;
    // Sends a GET to the hub; a failed request restarts the session. onFinished sees every reply,
    // failed or not, before it is disposed of.
    QNetworkReply *sendRequest(const QByteArray &pathAndQuery, replyHandler onFinished = {});
    void sendCallRequest(const char *operation, int callId, const QByteArray &extra = {});
    void pollHeadsetEvents();
    void pollBaseEvents();
    void pollDeviceEvents();
    void handleHeadsetEvent(const QString &eventName);
    // Ends a call at the hub and forgets it.
    void endCall(int callId);
    void waitFor(QNetworkReply *reply);
    QByteArray sessionQuery() const;

    QNetworkAccessManager m_networkManager;
    QMap<int, call> m_calls;
    QTimer m_pollTimer;
    QTimer m_restartTimer;
    QString m_sessionHash;
    const QString m_sessionName = QStringLiteral("plt_client");
    int m_activeCallId = -1;
    bool m_sessionRegistered = false;
    QUrl m_hubBase;
    std::chrono::milliseconds m_stopTimeout{2000};
    bool m_stopped = false;
};

} // namespace zov::sorvin
