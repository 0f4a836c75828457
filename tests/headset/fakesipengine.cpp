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

QMutex recordLock;
QStringList recorded;
std::atomic<qint64> lastAnswerNs{0};

void record(const QString &line)
{
    const QMutexLocker lock(&recordLock);
    recorded.append(line);
}

class fakeSipWorker : public QObject
{
    Q_OBJECT

public slots:
    void init(QString, QString, QString, QString) { emit initialized(); }
    void shutdown() { emit finished(); }
    void setIterateIntervals(qint64, qint64, qint64) {}
    void answer(int callId)
    {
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
    void callIncoming(int callId, int accountId, QString guid, QString channelId, QString name,
                      QString number);
};

} // namespace

extern "C" Q_DECL_EXPORT QObject *zovCreateSipWorker()
{
    return new fakeSipWorker;
}

// The requests recorded since the last call, oldest first.
extern "C" Q_DECL_EXPORT void zovFakeSipTake(QStringList *lines)
{
    const QMutexLocker lock(&recordLock);
    *lines = recorded;
    recorded.clear();
}

// When the last answer reached the engine, in nanoseconds of the steady clock.
extern "C" Q_DECL_EXPORT qint64 zovFakeSipLastAnswerNs()
{
    return lastAnswerNs;
}

#include "fakesipengine.moc"
