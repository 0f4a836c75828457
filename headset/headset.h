#pragma once

#include "headsettype.h"
#include "sdk.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

namespace zov {

/*
 * The program's side of the headset helper protocol: one link (sdk) per helper program, all
 * started when this object is built, whatever headset the user chose. Call requests go to the
 * links that are enabled and whose helper reports a connected headset; each message of a helper
 * becomes a signal, the call messages (also "callOriginated") only from enabled links.
 */
class headset : public QObject
{
    Q_OBJECT

public:
    struct options
    {
        // The helpers' ports, one per linked type.
        QHash<HeadsetType, ushort> ports{{HeadsetType::Epos, 7770},
                                         {HeadsetType::Jabra, 7771},
                                         {HeadsetType::Plantronics, 7772},
                                         {HeadsetType::Yealink, 7773}};
        sdk::timing timing;
        sdk::peerCheck ownPeer; // default: zov::peerIsOwnUser
        // Empty: every start of a helper gets a fresh random token. Set only by callers that
        // serve a helper in their own process and so must know its token (benchmarks).
        QByteArray token;
    };

    // The linked types, in link order.
    static const QList<HeadsetType> &linkedTypes();

    explicit headset(const QString &applicationDir);
    headset(const QString &applicationDir, const options &settings);
    // Ends the helpers, all at once.
    ~headset() override;

    const QList<sdk *> &links() const { return m_links; }
    sdk *link(HeadsetType type) const;

    // Sends to every enabled link with a connected headset but `except`.
    void sendRequest(const QString &type, int callId, sdk *except = nullptr);

signals:
    void callHold(int callId);
    void callUnhold(int callId);
    void callDisconnected(int callId);
    void callAccepted(int callId);
    void callRejected(int callId);
    void callMuted(int callId);
    void callUnmuted(int callId);
    void callOriginated(QString number);
    void log(QString text);
    void error(QString text);
    void headsetConnected(HeadsetType headsetType, QString name);
    void headsetRemoved(HeadsetType headsetType, QString name);
    void headsetAvailable(HeadsetType headsetType, QString name);

public slots:
    // AutoDetect enables every link, None none, a helper's type only its own link.
    void enableHeadset(HeadsetType type);
    void setCallActivate(int callId);
    void setCallHold(int callId);
    void setCallUnhold(int callId);
    void setCallIncoming(int callId);
    void setCallOutgoing(int callId);
    void setCallMicrophoneMute(int callId);
    void setCallMicrophoneUnmute(int callId);
    void setCallLocalAnswer(int callId);
    void setCallLocalHangup(int callId);
    void setCallLocalReject(int callId);
    void setCallRemoteAnswer(int callId);
    void setCallRemoteHangup(int callId);
    void setCallRemoteReject(int callId);

private slots:
    void sdkSocketReadyRead(const QByteArray &data);

private:
    void handleMessage(sdk *link, const QJsonObject &message);

    QList<sdk *> m_links;
    QString m_applicationDir;
};

} // namespace zov
