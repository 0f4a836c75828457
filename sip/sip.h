#pragma once

#include "iteratepace.h"
#include "siperror.h"

#include <QJsonArray>
#include <QObject>
#include <QSet>
#include <QString>
#include <QThread>
#include <functional>

namespace zov {

// The softphone as the rest of the program sees it. It lives in the GUI thread, owns the SIP
// thread and the sipWorker running in it, and does no SIP work itself: each slot is queued,
// unchanged, to the worker's slot of the same name, and the worker's signals come back as the
// signals of the same name in the GUI thread. Call ids here are SIP call ids (table slot + 100).
//
// The worker and the SIP library come from the engine module, which the SIP thread loads before
// its first task; so the program starts without the library, and a start can be held back.
class sip : public QObject
{
    Q_OBJECT
public:
    explicit sip(QObject *parent = nullptr);
    // Waits for the SIP thread to end; the application's aboutToQuit has asked the worker to
    // shut down by then. A thread that does not end within the shutdown limit is given up.
    ~sip() override;

    // Whether the SIP library has been started.
    bool isInitialized() const;
    // The busy and idle paces of the library's iteration (defaults: iteratePace::intervals).
    void setIterateIntervals(const iteratePace::intervals &intervals);
    // Until releaseStart(), the SIP thread, and the loading of the SIP library with it, does not
    // begin: init() and every later request wait in their order. For a start that must not slow
    // the program's first window.
    void holdStart();
    void releaseStart();

public slots:
    // Starts the SIP thread (unless the start is held) and has the worker start the library with
    // the build's branding, version, build and branch. Called once per process.
    void init(QString branding, QString appVersion, QString versionBuild, QString versionBranch);
    void createAccount(QString host, QString username, QString password, QString srtp,
                       QString transport, int port);
    void setMicrophoneTesterEnabled(bool enabled);
    void activateCall(int callId);
    void makeCall(QString number);
    void refreshAudioDevices();
    void answer(int callId);
    void hangup(int callId);
    void transfer(int callId, QString number);
    void dtmf(int callId, QString digits);
    void hold(int callId);
    void unhold(int callId);
    void setDefaultSpeaker(int deviceId);
    void setDefaultMicrophone(int deviceId);
    void setSpeaker(int callId, int deviceId);
    void setMicrophone(int callId, int deviceId);
    void setSpeakerLevel(int callId, float level);
    void setMicrophoneLevel(int callId, float level);
    void setSpeakerDefaultLevel(float level);
    void setMicrophoneDefaultLevel(float level);
    void muteSpeaker(int callId);
    void unmuteSpeaker(int callId);
    // Forwarded once per call: a second mute (or an unmute of a call not muted here) does nothing.
    void muteMicrophone(int callId);
    void unmuteMicrophone(int callId);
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
    // A call placed here was refused before it was answered: the final SIP status (0 when none
    // came) and its reason phrase, just before its callHangup.
    void callRefused(int callId, int status, QString reason);
    void callIncoming(int callId, int accountId, QString guid, QString channelId, QString name,
                      QString number);

private slots:
    void libraryInitialized();

private:
    // Queues `task` to the SIP thread, behind the tasks queued before it.
    void post(std::function<void()> task);
    // Queues the worker's slot of that name with these arguments.
    template <typename... Args> void forward(const char *slot, Args... args);
    // In the SIP thread: the worker, loaded from the engine module and connected on first use;
    // null when the module cannot be loaded, which has been reported as an Init error.
    QObject *loadedWorker();
    void startThread();

    // SIP call ids whose microphone was muted through this object and not unmuted since.
    QSet<int> mutedCalls;
    QObject *worker = nullptr;
    // Lives in the SIP thread; the tasks run in its context.
    QObject *threadContext;
    QThread thread;
    bool libraryStarted = false;
    bool startHeld = false;
    bool threadStarted = false;
    bool initRequested = false;
    bool engineMissing = false;
};

} // namespace zov
