#pragma once

#include "account.h"
#include "call.h"
#include "endpoint.h"
#include "microphonetester.h"
#include "siperror.h"

#include <QJsonArray>
#include <QList>
#include <QObject>
#include <QSharedPointer>
#include <QString>

struct libraryError;

// The softphone in the SIP thread: it owns the SIP library, the one SIP account and the table of
// live calls. zov::sip reaches it only through queued calls of its slots and relays its signals.
// The library calls back only from inside its iteration, so every slot, handler and signal of the
// worker runs in the SIP thread.
class sipWorker : public QObject
{
    Q_OBJECT
public:
    // Outside this thread a call is known by its slot in the call table plus this offset.
    static constexpr int sipCallIdOffset = 100;

    explicit sipWorker(QObject *parent = nullptr);

public slots:
    // The busy, idle and linger times of iteratePace::intervals, in milliseconds.
    void setIterateIntervals(qint64 busyMs, qint64 idleMs, qint64 lingerMs);
    void init(QString branding, QString appVersion, QString versionBuild, QString versionBranch);
    void createAccount(QString host, QString username, QString password, QString srtp,
                       QString transport, int port);
    void shutdown();
    // Starts the microphone level meter on the default devices, or stops it.
    void setMicrophoneTesterEnabled(bool enable);

    // Calls; every callId is a SIP call id. An id that matches no call is ignored.
    void makeCall(QString number);
    void answer(int callId);
    void hangup(int callId);
    void hold(int callId);
    void unhold(int callId);
    void transfer(int callId, QString number);
    void dtmf(int callId, QString digits);
    void activateCall(int callId);

    // Audio devices and levels.
    void refreshAudioDevices();
    void setSpeaker(int callId, int deviceId);
    void setMicrophone(int callId, int deviceId);
    void setDefaultSpeaker(int deviceId);
    void setDefaultMicrophone(int deviceId);
    void setSpeakerLevel(int callId, float level);
    void setMicrophoneLevel(int callId, float level);
    void setSpeakerDefaultLevel(float level);
    void setMicrophoneDefaultLevel(float level);
    void muteSpeaker(int callId);
    void unmuteSpeaker(int callId);
    void muteMicrophone(int callId);
    void unmuteMicrophone(int callId);

    // Tones.
    void setDisconnectToneFile(QString file);
    void setRingToneFile(QString file);
    void setRingingToneFile(QString file);
    void setWaitingToneFile(QString file);
    void setBusyToneFile(QString file);
    void enableDisconnectTone(bool yes);
    void enableRingTone(bool yes);
    void enableRingingTone(bool yes);
    void enableWaitingTone(bool yes);
    void enableBusyTone(bool yes);

signals:
    void error(SipError code, int status, QString title, QString reason, QString data);
    void speakerLevelChanged(int callId, float level);
    void speakerMuted(int callId);
    void speakerUnmuted(int callId);
    void microphoneLevelChanged(int callId, float level);
    void voiceStrengthLevelChanged(float level);
    void microphoneMuted(int callId);
    void microphoneUnmuted(int callId);
    void audioDevicesListRefreshed(QJsonArray audioDevices);
    void finished();
    void initialized();
    void accountCreated();
    void accountModified();
    void callInitialized(int callId, int accountId, QString number);
    void callAnswered(int callId, bool isOutgoing);
    void callHangup(int callId, bool isOutgoing, bool isRejected);
    // Before the callHangup of a call placed here that was refused before it was answered.
    void callRefused(int callId, int status, QString reason);
    void callIncoming(int callId, int accountId, QString guid, QString channelId, QString name,
                      QString number);

private slots:
    void incomingCall(std::shared_ptr<linphone::Call> call);

private:
    QSharedPointer<call> findCall(int callId) const;
    // Keeps a new call in the table and reports its answer and end.
    QSharedPointer<call> addCall(const std::shared_ptr<linphone::Call> &libraryCall, int id);
    void removeCall(const call *ended);
    callSettings newCallSettings(int id) const;
    // The destination of a call or transfer at the provisioned registrar.
    QString destinationUri(const QString &number) const;
    void emitError(SipError code, const libraryError &error, const QString &data);
    // The account that the provisioning values last applied describe.
    accountConfig provisionedConfig(int mediaPort) const;
    bool isProvisioned(const QString &host, const QString &username, const QString &password,
                       const QString &srtp, const QString &transport, int port) const;

    // Given to new calls.
    int defaultSpeaker = -2;
    int defaultMicrophone = -1;
    float microphoneDefaultLevel = 1.0f;
    float speakerDefaultLevel = 1.0f;
    endpoint sipEndpoint{this};
    account sipAccount{this};
    microphoneTester tester{sipEndpoint, this};
    // The provisioning values last applied, as received.
    QString host;
    QString transport;
    QString username;
    QString password;
    QString srtp;
    int port = 0;
    // The live calls in the order they came. Everything here runs in the SIP thread (the library
    // calls back only from inside its iteration), so the list needs no lock.
    QList<QSharedPointer<call>> calls;
};
