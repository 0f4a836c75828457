#pragma once

#include "iteratepace.h"
#include "siperror.h"

#include <QJsonArray>
#include <QObject>
#include <QString>
#include <QThread>

class sipWorker;

namespace zov {

// The softphone as the rest of the program sees it. It lives in the GUI thread, owns the SIP
// thread and the sipWorker running in it, and does no SIP work itself: each slot is queued,
// unchanged, to the worker's slot of the same name, and the worker's signals come back as the
// signals of the same name in the GUI thread. Call ids here are SIP call ids (table slot + 100).
class sip : public QObject
{
    Q_OBJECT
public:
    explicit sip(QObject *parent = nullptr);
    // Waits for the SIP thread to end; the application's aboutToQuit has asked the worker to
    // shut down by then.
    ~sip() override;

    // Whether the SIP library has been started.
    bool isInitialized() const;
    // The busy and idle paces of the library's iteration (defaults: iteratePace::intervals).
    void setIterateIntervals(const iteratePace::intervals &intervals);

public slots:
    // Moves the worker to the SIP thread, starts the thread and has the worker start the library
    // with the build's branding, version, build and branch. Called once per process.
    void init(QString branding, QString appVersion, QString versionBuild, QString versionBranch);
    void createAccount(QString host, QString username, QString password, QString srtp,
                       QString transport, int port);

signals:
    void error(SipError code, int status, QString title, QString reason, QString data);
    void speakerLevelChanged(int callId, float level);
    void speakerMuted(int callId);
    void speakerUnmuted(int callId);
    void voiceStrengthLevelChanged(float level);
    void microphoneLevelChanged(int callId, float level);
    void microphoneMuted(int callId);
    void microphoneUnmuted(int callId);
    void audioDevicesListRefreshed(QJsonArray audioDevices);
    void initialized();
    void accountCreated();
    void callInitialized(int callId, int accountId, QString number);
    void callAnswered(int callId, bool isOutgoing);
    void callHangup(int callId, bool isOutgoing, bool isRejected);
    void callIncoming(int callId, int accountId, QString guid, QString channelId, QString name,
                      QString number);

private:
    sipWorker *worker;
    QThread thread;
    bool libraryStarted = false;
};

} // namespace zov
