// A SIP engine without SIP: the softphone front loads it from beside the test program as it
// loads the real one, and it records every call request it is handed, in the SIP thread.
#include "siperror.h"

#include <QJsonArray>
#include <QMutex>
#include <QObject>
#include <QStringList>

#include <atomic>
#include <chrono>

namespace {

// Guards recorded and devices: the slots run in the SIP thread while the test reads and sets them
// through the exported functions from its own thread.
QMutex recordLock;
QStringList recorded;
// Atomic, so it is read and written without the lock; it stays 0 until the first answer.
std::atomic<qint64> lastAnswerNs{0};
// Empty until the test sets a list, so a refresh before that reports no devices.
QJsonArray devices;

// Gives lines such as "enableRingTone true".
QString words(const char *request, bool yes)
{
    return QLatin1String(request) + (yes ? QStringLiteral(" true") : QStringLiteral(" false"));
}

// QString::number with its default format, so a level of 0.5 gives "setSpeakerDefaultLevel 0.5".
QString words(const char *request, float level)
{
    return QLatin1String(request) + QLatin1Char(' ') + QString::number(level);
}

QString words(const char *request, const QString &text)
{
    return QLatin1String(request) + QLatin1Char(' ') + text;
}

// Each request is one line, appended under the lock so lines from the SIP thread stay whole and in
// order.
void record(const QString &line)
{
    const QMutexLocker lock(&recordLock);
    recorded.append(line);
}

// Its slots carry the engine's request names, and most of them do nothing but record one line. Of
// the signals, only initialized, finished and audioDevicesListRefreshed are sent here.
class fakeSipWorker : public QObject
{
    Q_OBJECT

public slots:
    // Answers at once with initialized, so the front's wait for the engine ends without any SIP
    // start-up.
    void init(QString, QString, QString, QString) { emit initialized(); }
    void shutdown() { emit finished(); }
    void setIterateIntervals(qint64, qint64, qint64) {}
    void answer(int callId)
    {
        // The time is taken before recording, so the test can compare it with a steady clock
        // reading of its own.
        lastAnswerNs = std::chrono::duration_cast<std::chrono::nanoseconds>(
                           std::chrono::steady_clock::now().time_since_epoch())
                           .count();
        record(QStringLiteral("answer %1").arg(callId));
    }
    void hangup(int callId) { record(QStringLiteral("hangup %1").arg(callId)); }
    void makeCall(QString number) { record(QStringLiteral("makeCall ") + number); }
    void muteMicrophone(int callId) { record(QStringLiteral("muteMicrophone %1").arg(callId)); }
    void unmuteMicrophone(int callId) { record(QStringLiteral("unmuteMicrophone %1").arg(callId)); }
    void hold(int callId) { record(QStringLiteral("hold %1").arg(callId)); }
    void unhold(int callId) { record(QStringLiteral("unhold %1").arg(callId)); }
    void activateCall(int callId) { record(QStringLiteral("activateCall %1").arg(callId)); }
    void createAccount(QString host, QString username, QString password, QString srtp,
                       QString transport, int port)
    {
        // The five strings fill %1 to %5 in one pass, and the port then fills %6, the lowest
        // placeholder left: host "h", user "u", password "p", srtp "s", transport "t" and port
        // 5060 give "createAccount h u p s t 5060".
        record(QStringLiteral("createAccount %1 %2 %3 %4 %5 %6")
                   .arg(host, username, password, srtp, transport)
                   .arg(port));
    }
    void setSpeaker(int callId, int deviceId)
    {
        record(QStringLiteral("setSpeaker %1 %2").arg(callId).arg(deviceId));
    }
    void setMicrophone(int callId, int deviceId)
    {
        record(QStringLiteral("setMicrophone %1 %2").arg(callId).arg(deviceId));
    }
    void setSpeakerLevel(int callId, float level)
    {
        record(QStringLiteral("setSpeakerLevel %1 %2").arg(callId).arg(level));
    }
    void setMicrophoneLevel(int callId, float level)
    {
        record(QStringLiteral("setMicrophoneLevel %1 %2").arg(callId).arg(level));
    }

    // The audio requests; the device list is the one the test set last.
    void refreshAudioDevices();
    void setMicrophoneTesterEnabled(bool yes) { record(words("setMicrophoneTesterEnabled", yes)); }
    void setDefaultSpeaker(int id) { record(QStringLiteral("setDefaultSpeaker %1").arg(id)); }
    void setDefaultMicrophone(int id) { record(QStringLiteral("setDefaultMicrophone %1").arg(id)); }
    void setSpeakerDefaultLevel(float level) { record(words("setSpeakerDefaultLevel", level)); }
    void setMicrophoneDefaultLevel(float level)
    {
        record(words("setMicrophoneDefaultLevel", level));
    }
    void setDisconnectToneFile(QString file) { record(words("setDisconnectToneFile", file)); }
    void setRingToneFile(QString file) { record(words("setRingToneFile", file)); }
    void setRingingToneFile(QString file) { record(words("setRingingToneFile", file)); }
    void setWaitingToneFile(QString file) { record(words("setWaitingToneFile", file)); }
    void setBusyToneFile(QString file) { record(words("setBusyToneFile", file)); }
    void enableDisconnectTone(bool yes) { record(words("enableDisconnectTone", yes)); }
    void enableRingTone(bool yes) { record(words("enableRingTone", yes)); }
    void enableRingingTone(bool yes) { record(words("enableRingingTone", yes)); }
    void enableWaitingTone(bool yes) { record(words("enableWaitingTone", yes)); }
    void enableBusyTone(bool yes) { record(words("enableBusyTone", yes)); }

signals:
    void finished();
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
    void callRefused(int callId, int status, QString reason);
    void callIncoming(int callId, int accountId, QString guid, QString channelId, QString name,
                      QString number);
};

// Records the request and copies the list under one lock, then emits after the lock is released,
// so receivers never run while it is held.
void fakeSipWorker::refreshAudioDevices()
{
    QJsonArray listed;
    {
        const QMutexLocker lock(&recordLock);
        recorded.append(QStringLiteral("refreshAudioDevices"));
        listed = devices;
    }
    emit audioDevicesListRefreshed(listed);
}

} // namespace

extern "C" Q_DECL_EXPORT QObject *zovCreateSipWorker()
{
    // A new worker for each call, with no parent, so the caller owns it.
    return new fakeSipWorker;
}

// The requests recorded since the last call, oldest first.
extern "C" Q_DECL_EXPORT void zovFakeSipTake(QStringList *lines)
{
    // Copy and clear happen under one lock, so no line recorded between them is lost or handed out
    // twice.
    const QMutexLocker lock(&recordLock);
    *lines = recorded;
    recorded.clear();
}

// The device list that every later refresh reports.
extern "C" Q_DECL_EXPORT void zovFakeSipSetDevices(const QJsonArray *list)
{
    const QMutexLocker lock(&recordLock);
    // The list is copied, so the caller's array may change or go afterwards.
    devices = *list;
}

// When the last answer reached the engine, in nanoseconds of the steady clock.
extern "C" Q_DECL_EXPORT qint64 zovFakeSipLastAnswerNs()
{
    return lastAnswerNs;
}

#include "fakesipengine.moc"
