#pragma once

#include "account.h"
#include "endpoint.h"
#include "siperror.h"

#include <QJsonArray>
#include <QObject>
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
    void callIncoming(int callId, int accountId, QString guid, QString channelId, QString name,
                      QString number);

private slots:
    void incomingCall(std::shared_ptr<linphone::Call> call);

private:
    void emitError(SipError code, const libraryError &error, const QString &data);
    // The account that the provisioning values last applied describe.
    accountConfig provisionedConfig(int mediaPort) const;
    bool isProvisioned(const QString &host, const QString &username, const QString &password,
                       const QString &srtp, const QString &transport, int port) const;

    endpoint sipEndpoint{this};
    account sipAccount{this};
    // The provisioning values last applied, as received.
    QString host;
    QString transport;
    QString username;
    QString password;
    QString srtp;
    int port = 0;
};
