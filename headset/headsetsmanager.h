#pragma once

#include "headset.h"
#include "headsettype.h"

#include <QMap>
#include <QMetaObject>
#include <QObject>
#include <QString>

#include <memory>

namespace zov {

class auth;
class connectionManager;
class models;
class settings;
class sip;

/*
 * Joins the softphone to the headsets. It owns the headset client (whose helper programs start
 * beside the program as it is built), enables the links of the headset type chosen in the local
 * user's audio settings, tells the headsets of the softphone's calls and turns their buttons into
 * softphone actions: answer, hang up, mute, unmute, and a call to a number. Call ids are the
 * softphone's (SIP call id + 100) both ways.
 */
class headsetsManager : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isHeadsetConnected READ isHeadsetConnected NOTIFY isHeadsetConnectedChanged)

public:
    struct services
    {
        zov::sip &softphone;
        zov::settings &store;
        connectionManager &connections;
        auth &login;
        models &registry;
    };

    // The helpers come from the program's folder, on their own ports.
    explicit headsetsManager(const services &uses, QObject *parent = nullptr);
    headsetsManager(const services &uses, const QString &helperFolder,
                    const headset::options &links, QObject *parent = nullptr);
    ~headsetsManager() override;

    HeadsetType currentHeadsetType() const;
    bool isHeadsetConnected() const;
    zov::headset *headsetClient() const { return m_headset.get(); }

    // The digits (with a leading +, * and #) of a number a helper asks to call, its spaces,
    // dashes, dots, slashes and brackets left out; empty when anything else is in it.
    static QString dialableNumber(const QString &number);

public slots:
    // Wires the local user's headset switches once there is a session and a local user.
    void localUserSelected();

signals:
    void isHeadsetConnectedChanged();

private slots:
    void updateHeadsetType();
    void selectedCallChanged();
    void log(const QString &text);
    void error(const QString &text);
    void sipMicrophoneMuted(int callId);
    void sipMicrophoneUnmuted(int callId);
    void sipCallHangup(int callId, bool isOutgoing, bool isRejected);
    void sipCallAnswered(int callId, bool isOutgoing);
    void sipCallInitialized(int callId, int accountId, const QString &number);
    void sipCallIncoming(int callId, int accountId, const QString &guid, const QString &channelId,
                         const QString &name, const QString &number);

private:
    void headsetConnectionChanged(HeadsetType type, bool connected);
    void callOriginated(const QString &number);

    services m_uses;
    bool m_preferencesConnected = false;
    int m_activatedCallId = -1;
    std::unique_ptr<zov::headset> m_headset;
    QMap<HeadsetType, bool> m_headsetConnectedByType;
    // The selected call that has no softphone call yet, watched until it has one.
    QMetaObject::Connection m_waitingCall;
};

} // namespace zov
