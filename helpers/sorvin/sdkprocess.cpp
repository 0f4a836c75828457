/*
 * Drives the hub with local HTTP GET requests: attaching yields a session hash, registering the
 * session name opens the call path, and a poll timer, once a second by default, reads the
 * headset's button events. Calls the main program announces are kept in a map by id and mirrored
 * as the hub's call requests, while headset buttons act on the call last activated. Any failed
 * request clears the session and the calls and, after the restart delay, attaches again unless the
 * helper is stopping. Stopping releases the device and unregisters, waiting a bounded time for
 * each reply.
 */
#include "sdkprocess.h"

#include <QCoreApplication>
#include <QDebug>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace zov::sorvin {

namespace {

// An empty or malformed body gives an empty object, so the key lookups that follow simply miss.
QJsonObject replyObject(QNetworkReply *reply)
{
    return QJsonDocument::fromJson(reply->readAll()).object();
}

} // namespace

sdkProcess::sdkProcess(int argc, char **argv, ushort port)
    : abstractSdkProcess(argc, argv, port)
{
    // The environment port is used only when it parses and lies in 1 to 65535; "abc", 0 or 70000
    // fall back to the default.
    bool ok = false;
    const int hubPort = qEnvironmentVariableIntValue("ZOV_HUB_PORT", &ok);
    m_hubBase.setScheme(QStringLiteral("http"));
    m_hubBase.setHost(QStringLiteral("localhost"));
    m_hubBase.setPort(ok && hubPort > 0 && hubPort <= 0xffff ? hubPort : defaultHubPort);
    m_hubBase.setPath(QStringLiteral("/Spokes"));

    // Polls every second; a restart waits five seconds once and then attaches again.
    m_pollTimer.setInterval(1000);
    m_restartTimer.setInterval(5000);
    m_restartTimer.setSingleShot(true);
    connect(&m_restartTimer, &QTimer::timeout, this, &sdkProcess::requestAttachDevice);
    connect(&m_pollTimer, &QTimer::timeout, this, &sdkProcess::pollEvents);
}

sdkProcess::~sdkProcess()
{
    // A helper that was never stopped still releases and unregisters here, each wait bounded by
    // the stop timeout.
    if (!m_stopped) {
        m_stopped = true;
        requestReleaseDevice();
        requestSessionUnregister();
    }
}

QByteArray sdkProcess::jsonUri(const QString &key, const QString &text)
{
    // For example ("Id", "7") gives {"Id":"7"}, which is sent as %7B%22Id%22%3A%227%22%7D.
    return QJsonDocument(QJsonObject{{key, text}})
        .toJson(QJsonDocument::Compact)
        .toPercentEncoding();
}

QByteArray sdkProcess::jsonUri(const QString &key, int number)
{
    // Numbers go in as text, so call 7 becomes {"Id":"7"} and not {"Id":7}.
    return jsonUri(key, QString::number(number));
}

QByteArray sdkProcess::sessionQuery() const
{
    // The hash comes from the hub: encoded, so it can only ever be one query value.
    return "sess=" + QUrl::toPercentEncoding(m_sessionHash);
}

QNetworkReply *sdkProcess::sendRequest(const QByteArray &pathAndQuery, replyHandler onFinished)
{
    // The base's encoded form is joined to the already encoded path and query and parsed in strict
    // mode, so the percent escapes are not encoded a second time.
    const QUrl url = QUrl::fromEncoded(m_hubBase.toEncoded() + pathAndQuery, QUrl::StrictMode);
    QNetworkReply *reply = m_networkManager.get(QNetworkRequest(url));
    // The error is read before the handler runs, and a failure restarts only after the handler has
    // run and only while not stopping, so requests sent during a stop never schedule a restart.
    connect(reply, &QNetworkReply::finished, this, [this, reply, onFinished] {
        reply->deleteLater();
        const bool failed = reply->error() != QNetworkReply::NoError;
        if (onFinished)
            onFinished(reply);
        if (failed && !m_stopped)
            restart();
    });
    return reply;
}

void sdkProcess::initProcess()
{
    // While the poll timer runs, the session is attached or being attached; otherwise, including
    // during a restart delay, it attaches now.
    if (!m_pollTimer.isActive())
        requestAttachDevice();
}

void sdkProcess::requestAttachDevice()
{
    // Cancels a pending restart and starts polling before the hash is known; until then only the
    // headset and base queues are read, with an empty session value.
    m_restartTimer.stop();
    m_pollTimer.start();
    // A reply lacking either key is ignored; an isError that is true, or present but not a
    // boolean, restarts; otherwise a SessionHash result is kept and the session is registered.
    sendRequest("/DeviceServices/Attach?uid=0123456789", [this](QNetworkReply *reply) {
        if (reply->error() != QNetworkReply::NoError)
            return;
        const QJsonObject object = replyObject(reply);
        if (!object.contains(QLatin1String("isError")) ||
            !object.contains(QLatin1String("Type_Name")))
            return;
        if (object.value(QLatin1String("isError")).toBool(true)) {
            restart();
            return;
        }
        if (object.value(QLatin1String("Type_Name")).toString() == QLatin1String("SessionHash")) {
            m_sessionHash = object.value(QLatin1String("Result")).toString();
            requestSessionRegister();
        }
    });
}

void sdkProcess::requestSessionRegister()
{
    // Registers only once; restart clears the flag, so a new attach registers again.
    if (m_sessionRegistered)
        return;
    sendRequest("/SessionManager/Register?name=" + m_sessionName.toUtf8(),
                [this](QNetworkReply *reply) {
                    // Only a registration the hub accepted opens the call path.
                    if (reply->error() != QNetworkReply::NoError)
                        return;
                    qDebug() << "PLANTRONICS: session manager registered ";
                    // Only here is the headset announced to the main program.
                    m_sessionRegistered = true;
                    m_pollTimer.start();
                    sendHeadsetConnected(QStringLiteral("Plantronics"));
                });
}

void sdkProcess::waitFor(QNetworkReply *reply)
{
    // A local event loop runs until the reply finishes or the stop timeout passes, whichever comes
    // first, and serves other events, timers included, in the meantime.
    QEventLoop loop;
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(m_stopTimeout, &loop, &QEventLoop::quit);
    loop.exec();
}

void sdkProcess::requestReleaseDevice()
{
    // Without a hash there is nothing attached to release.
    if (m_sessionHash.isEmpty())
        return;
    // The handler sees every reply, so the hash is cleared whether the release succeeded or
    // failed.
    QNetworkReply *reply =
        sendRequest("/DeviceServices/Release?" + sessionQuery(), [this](QNetworkReply *) {
            qDebug() << "PLANTRONICS: device released";
            m_sessionHash.clear();
        });
    waitFor(reply);
}

void sdkProcess::requestSessionUnregister()
{
    // Without a registration there is nothing to unregister.
    if (!m_sessionRegistered)
        return;
    QNetworkReply *reply = sendRequest("/SessionManager/UnRegister?name=" + m_sessionName.toUtf8(),
                                       [this](QNetworkReply *) {
                                           // Runs on any reply, failed or not, so polling stops,
                                           // the flag clears and the main program hears the
                                           // headset is gone either way.
                                           m_pollTimer.stop();
                                           qDebug() << "PLANTRONICS: session manager unregistered";
                                           sendHeadsetRemoved(QStringLiteral("Plantronics"));
                                           m_sessionRegistered = false;
                                       });
    waitFor(reply);
}

void sdkProcess::stopProcess()
{
    // Set first, so that failed release or unregister replies do not schedule a restart.
    m_stopped = true;
    m_restartTimer.stop();
    requestReleaseDevice();
    requestSessionUnregister();
    // Stopped here as well, since the unregister handler stops it only when its reply comes within
    // the wait.
    m_pollTimer.stop();
    QCoreApplication::quit();
}

void sdkProcess::restart()
{
    // The calls are forgotten, but not the active call id.
    m_sessionHash.clear();
    m_calls.clear();
    // The hub may have started afresh and forgotten the session: register it again.
    m_sessionRegistered = false;
    m_pollTimer.stop();
    // Single-shot: one attach after the delay, and a failing attach restarts again, so attempts
    // repeat at that interval.
    m_restartTimer.start();
}

void sdkProcess::pollEvents()
{
    // Each tick sends fresh requests without waiting for the earlier ones to finish.
    pollHeadsetEvents();
    pollBaseEvents();
    // The device queue needs a hash; an isError there also triggers a restart.
    if (!m_sessionHash.isEmpty())
        pollDeviceEvents();
}

void sdkProcess::pollHeadsetEvents()
{
    // Only a DeviceEventArray result is read, and each event's Event_Name is handled in array
    // order.
    sendRequest("/DeviceServices/HeadsetEvents?" + sessionQuery(), [this](QNetworkReply *reply) {
        if (reply->error() != QNetworkReply::NoError)
            return;
        const QJsonObject object = replyObject(reply);
        if (object.value(QLatin1String("Type_Name")).toString() !=
            QLatin1String("DeviceEventArray"))
            return;
        const QJsonArray events = object.value(QLatin1String("Result")).toArray();
        for (const QJsonValue &event : events)
            handleHeadsetEvent(event.toObject().value(QLatin1String("Event_Name")).toString());
    });
}

void sdkProcess::pollBaseEvents()
{
    // Read for completeness; nothing acts on the base's events.
    sendRequest("/DeviceServices/BaseEvents?" + sessionQuery());
}

void sdkProcess::pollDeviceEvents()
{
    sendRequest("/DeviceServices/Events?" + sessionQuery() + "&queue=0",
                [this](QNetworkReply *reply) {
                    if (reply->error() != QNetworkReply::NoError)
                        return;
                    if (replyObject(reply).value(QLatin1String("isError")).toBool(false))
                        restart();
                });
}

void sdkProcess::handleHeadsetEvent(const QString &eventName)
{
    // Events act on the call last activated; with none recorded, or an id of -1, they are only
    // logged.
    const auto found = m_calls.constFind(m_activeCallId);
    if (found == m_calls.constEnd()) {
        qDebug() << "PLANTRONICS: Event" << eventName << "polled but no call found";
        return;
    }
    const call record = *found;
    if (eventName == QLatin1String("Talk")) {
        qDebug() << "PLANTRONICS: Talk headset event" << record.state << record.direction;
        // Talk toggles the call: an answered call, or any outgoing one even while ringing, is
        // ended, a ringing incoming call is answered, and a held incoming call is left alone. Each
        // path tells the main program first and then updates the hub.
        if (record.state == active || record.direction == outgoing) {
            sendCallDisconnected(m_activeCallId);
            setCallLocalHangup(m_activeCallId);
        } else if (record.state == ringing) {
            sendCallAccepted(m_activeCallId);
            setCallRemoteAnswer(m_activeCallId);
        }
    } else if (eventName == QLatin1String("MuteOn")) {
        qDebug() << "PLANTRONICS: MuteOn headset event";
        // The main program hears every press, but the hub gets MuteCall only when the recorded
        // mute state changes.
        sendCallMuted(m_activeCallId);
        setCallMicrophoneMute(m_activeCallId);
    } else if (eventName == QLatin1String("MuteOff")) {
        qDebug() << "PLANTRONICS: MuteOff headset event";
        sendCallUnmuted(m_activeCallId);
        setCallMicrophoneUnmute(m_activeCallId);
    }
}

void sdkProcess::sendCallRequest(const char *operation, int callId, const QByteArray &extra)
{
    // For example AnswerCall for call 7 gives
    // /CallServices/AnswerCall?name=plt_client&callID=%7B%22Id%22%3A%227%22%7D, followed by any
    // extra.
    sendRequest(QByteArray("/CallServices/") + operation + "?name=" + m_sessionName.toUtf8() +
                "&callID=" + jsonUri(QStringLiteral("Id"), callId) + extra);
}

void sdkProcess::setCallActivate(int callId)
{
    sendLog(QStringLiteral("Set call active: ") + QString::number(callId));
    auto found = m_calls.find(callId);
    // Only a call already answered is resumed. A ringing or unknown call just becomes the active
    // one, and an unknown id is still taken, so later headset events are logged and dropped.
    if (found != m_calls.end() && (found->state == active || found->state == held)) {
        found->state = active;
        sendCallRequest("ResumeCall", callId);
    }
    m_activeCallId = callId;
}

void sdkProcess::setCallHold(int callId)
{
    sendLog(QStringLiteral("Set call hold: ") + QString::number(callId));
    auto found = m_calls.find(callId);
    // Only an answered call is held, so a repeated hold sends nothing.
    if (found != m_calls.end() && found->state == active) {
        found->state = held;
        sendCallRequest("HoldCall", callId);
    }
}

void sdkProcess::setCallUnhold(int callId)
{
    sendLog(QStringLiteral("Set call unhold: ") + QString::number(callId));
    auto found = m_calls.find(callId);
    if (found != m_calls.end() && found->state == held) {
        found->state = active;
        sendCallRequest("ResumeCall", callId);
    }
}

void sdkProcess::setCallIncoming(int callId)
{
    sendLog(QStringLiteral("Set call incoming: ") + QString::number(callId));
    // Inserting a known id replaces its record, resetting it to ringing and unmuted.
    m_calls.insert(callId, {callId, incoming, ringing, false});
    sendCallRequest("IncomingCall", callId,
                    "&contact=" + jsonUri(QStringLiteral("Name"), QStringLiteral("contact_name")) +
                        "&tones=Unknown&route=ToHeadset");
}

void sdkProcess::setCallOutgoing(int callId)
{
    sendLog(QStringLiteral("Set call outgoing: ") + QString::number(callId));
    m_calls.insert(callId, {callId, outgoing, ringing, false});
    sendCallRequest("OutgoingCall", callId,
                    "&contact=" + jsonUri(QStringLiteral("Name"), QStringLiteral("contact_name")) +
                        "&tones=Unknown&route=ToHeadset");
}

void sdkProcess::setCallMicrophoneMute(int callId)
{
    sendLog(QStringLiteral("Set call mic mute: ") + QString::number(callId));
    auto found = m_calls.find(callId);
    if (found != m_calls.end() && !found->muted) {
        found->muted = true;
        // The hub request names only the session, not the call.
        sendRequest("/CallServices/MuteCall?name=" + m_sessionName.toUtf8() + "&muted=true");
    }
}

void sdkProcess::setCallMicrophoneUnmute(int callId)
{
    sendLog(QStringLiteral("Set call mic unmute: ") + QString::number(callId));
    auto found = m_calls.find(callId);
    if (found != m_calls.end() && found->muted) {
        found->muted = false;
        sendRequest("/CallServices/MuteCall?name=" + m_sessionName.toUtf8() + "&muted=false");
    }
}

void sdkProcess::setCallLocalAnswer(int callId)
{
    sendLog(QStringLiteral("Set call local answer: ") + QString::number(callId));
    auto found = m_calls.find(callId);
    // Answering a held call also makes it active, and it sends AnswerCall rather than ResumeCall.
    if (found != m_calls.end() && found->state != active) {
        found->state = active;
        sendCallRequest("AnswerCall", callId);
    }
}

void sdkProcess::setCallRemoteAnswer(int callId)
{
    sendLog(QStringLiteral("Set call remote answer: ") + QString::number(callId));
    auto found = m_calls.find(callId);
    // Behaves the same as a local answer: either side's answer becomes one AnswerCall to the hub.
    if (found != m_calls.end() && found->state != active) {
        found->state = active;
        sendCallRequest("AnswerCall", callId);
    }
}

void sdkProcess::endCall(int callId)
{
    // An unknown or already ended id sends nothing, so a second hangup for the same call has no
    // effect.
    if (!m_calls.contains(callId))
        return;
    // The named call goes; the active call is forgotten only when it is the one that ended.
    m_calls.remove(callId);
    sendCallRequest("TerminateCall", callId);
    if (callId == m_activeCallId)
        m_activeCallId = -1;
}

// All four endings reduce to endCall; only the log text differs.
void sdkProcess::setCallLocalHangup(int callId)
{
    sendLog(QStringLiteral("Set call local hangup: ") + QString::number(callId));
    endCall(callId);
}

void sdkProcess::setCallLocalReject(int callId)
{
    sendLog(QStringLiteral("Set call local reject: ") + QString::number(callId));
    endCall(callId);
}

void sdkProcess::setCallRemoteHangup(int callId)
{
    sendLog(QStringLiteral("Set call remote hangup: ") + QString::number(callId));
    endCall(callId);
}

void sdkProcess::setCallRemoteReject(int callId)
{
    sendLog(QStringLiteral("Set call remote reject: ") + QString::number(callId));
    endCall(callId);
}

} // namespace zov::sorvin
