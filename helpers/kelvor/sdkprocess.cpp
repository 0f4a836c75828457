/*
 * Links the helper's client requests with the Jabra worker thread. Client call events update a
 * list of call records. Each change goes out as queued off-hook, ringer and mute commands to every
 * attached device id. Worker signals come back queued to this thread, where attachments keep the
 * device list and headset buttons act on the active call. initProcess must move the worker to its
 * thread and start it before commands run there; setLibraryName can replace the worker only before
 * then.
 */
#include "sdkprocess.h"

#include <QCoreApplication>
#include <QSettings>

namespace zov::kelvor {

sdkProcess::sdkProcess(int argc, char **argv, ushort port)
    : abstractSdkProcess(argc, argv, port)
{
    // Queued signals and Q_ARG calls carry these types across threads, which needs them registered
    // with the meta-type system.
    qRegisterMetaType<zov::kelvor::deviceInfo>();
    qRegisterMetaType<Jabra_HidInput>();
    m_workerThread.setObjectName(QStringLiteral("jabra"));
    // An empty or unset variable falls back to the default library name.
    const QString library = qEnvironmentVariable("ZOV_JABRA_LIBRARY");
    makeWorker(library.isEmpty() ? QString::fromLatin1(jabraLibrary::defaultName) : library);
}

sdkProcess::~sdkProcess()
{
    // The application's end normally shuts the library down already; else it happens here.
    if (m_workerThread.isRunning())
        QMetaObject::invokeMethod(m_worker.get(), &apiWorker::shutdown, Qt::QueuedConnection);
    m_workerThread.wait();
}

QString sdkProcess::applicationIdSetting()
{
    QSettings settings(QStringLiteral("Quorvel"), QStringLiteral("kelvor"));
    return settings.value(QStringLiteral("jabraAppId"), QString::fromLatin1(defaultApplicationId))
        .toString();
}

void sdkProcess::setLibraryName(const QString &name)
{
    // Once the thread runs, the worker lives there and holds the library, so the name can no
    // longer change.
    if (!m_workerThread.isRunning())
        makeWorker(name);
}

void sdkProcess::makeWorker(const QString &libraryName)
{
    // Replacing the unique_ptr destroys any previous worker, and its connections go with it.
    m_worker = std::make_unique<apiWorker>(libraryName, applicationIdSetting());
    apiWorker *worker = m_worker.get();
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, worker,
            &apiWorker::shutdown, Qt::QueuedConnection);
    // Direct, so quit is called on the worker thread as shutdown ends. Queued, it would need this
    // thread's event loop, which is blocked in the destructor's wait.
    connect(worker, &apiWorker::finished, &m_workerThread, &QThread::quit, Qt::DirectConnection);
    connect(worker, &apiWorker::error, this, &sdkProcess::sendError, Qt::QueuedConnection);
    connect(worker, &apiWorker::deviceAttached, this, &sdkProcess::deviceAttached,
            Qt::QueuedConnection);
    connect(worker, &apiWorker::deviceRemoved, this, &sdkProcess::deviceRemoved,
            Qt::QueuedConnection);
    connect(worker, &apiWorker::buttonInDataTranslated, this, &sdkProcess::buttonInDataTranslated,
            Qt::QueuedConnection);
}

void sdkProcess::initProcess()
{
    // The library starts once per process; a reconnecting client finds it as it was.
    if (m_workerThread.isRunning())
        return;
    // Moved first so the queued init and every later slot run on the worker thread.
    m_worker->moveToThread(&m_workerThread);
    m_workerThread.start();
    QMetaObject::invokeMethod(m_worker.get(), &apiWorker::init, Qt::QueuedConnection);
}

void sdkProcess::stopProcess()
{
    QCoreApplication::quit();
}

void sdkProcess::deviceAttached(const deviceInfo &info)
{
    sendLog(QStringLiteral("device attached full info: ") + info.print());
    // An id is appended even if already listed; deviceRemoved takes out one occurrence per call.
    m_deviceIds.append(info.deviceId);
    sendHeadsetConnected(QString::number(info.deviceId));
}

void sdkProcess::deviceRemoved(ushort deviceId)
{
    sendLog(QStringLiteral("Removing device with ID: ") + QString::number(deviceId));
    // A removed device gets no more commands; the headset is gone once none is left.
    if (!m_deviceIds.removeOne(deviceId))
        return;
    if (m_deviceIds.isEmpty())
        sendHeadsetRemoved(QString::number(deviceId));
}

void sdkProcess::updateHeadsetState(bool offHook, bool ring, bool mute)
{
    // Three queued commands per device, in this order; a device attached later gets them only at
    // the next state change.
    for (ushort id : std::as_const(m_deviceIds)) {
        QMetaObject::invokeMethod(m_worker.get(), "setOffHook", Qt::QueuedConnection,
                                  Q_ARG(ushort, id), Q_ARG(bool, offHook));
        QMetaObject::invokeMethod(m_worker.get(), "setRinger", Qt::QueuedConnection,
                                  Q_ARG(ushort, id), Q_ARG(bool, ring));
        QMetaObject::invokeMethod(m_worker.get(), "setMute", Qt::QueuedConnection,
                                  Q_ARG(ushort, id), Q_ARG(bool, mute));
    }
}

void sdkProcess::updateHeadsetState(QList<call>::const_iterator position)
{
    updateHeadsetState(position->offHook, position->ring, position->mute);
}

QList<sdkProcess::call>::iterator sdkProcess::findCall(int callId)
{
    return std::find_if(m_calls.begin(), m_calls.end(),
                        [callId](const call &c) { return c.id == callId; });
}

void sdkProcess::removeCall(int callId)
{
    const auto found = findCall(callId);
    if (found == m_calls.end())
        return;
    m_calls.erase(found);
    // The headset goes idle only when no call remains; while others are left, it keeps its current
    // state.
    if (m_calls.isEmpty())
        updateHeadsetState(false, false, false);
}

void sdkProcess::changeCall(int callId, const std::function<void(call &)> &change)
{
    const auto found = findCall(callId);
    if (found == m_calls.end())
        return;
    change(*found);
    // Pushes the changed call's flags whether or not it is the active call.
    updateHeadsetState(found);
}

void sdkProcess::logRequest(const char *text, int callId)
{
    sendLog(QLatin1String(text) + QString::number(callId));
}

void sdkProcess::setCallActivate(int callId)
{
    logRequest("Set call active: ", callId);
    const auto found = findCall(callId);
    // A negative or unknown id pushes nothing but is still recorded, so headset buttons are
    // ignored until a known call is active.
    if (callId >= 0 && found != m_calls.end())
        updateHeadsetState(found);
    m_activeCallId = callId;
}

void sdkProcess::setCallHold(int callId)
{
    logRequest("(NOT IMPLEMENTED) Set call hold: ", callId);
}

void sdkProcess::setCallUnhold(int callId)
{
    logRequest("(NOT IMPLEMENTED) Set call unhold: ", callId);
}

void sdkProcess::setCallIncoming(int callId)
{
    logRequest("Set call incoming: ", callId);
    // Ringing is recorded but not sent; the headset shows it once the call is activated or
    // changed.
    call record(callId);
    record.ring = true;
    m_calls.append(record);
}

void sdkProcess::setCallOutgoing(int callId)
{
    logRequest("Set call outgoing: ", callId);
    call record(callId);
    // An outgoing call starts off hook, so a matching off-hook event from the headset is ignored
    // and only going on hook ends it.
    record.offHook = true;
    record.isOutgoing = true;
    m_calls.append(record);
}

void sdkProcess::setCallMicrophoneMute(int callId)
{
    logRequest("Set call mic mute: ", callId);
    changeCall(callId, [](call &c) { c.mute = true; });
}

void sdkProcess::setCallMicrophoneUnmute(int callId)
{
    logRequest("Set call mic unmute: ", callId);
    changeCall(callId, [](call &c) { c.mute = false; });
}

void sdkProcess::setCallLocalAnswer(int callId)
{
    logRequest("Set call local answer: ", callId);
    changeCall(callId, [](call &c) {
        c.offHook = true;
        c.ring = false;
    });
}

void sdkProcess::setCallRemoteAnswer(int callId)
{
    logRequest("Set call remote answer: ", callId);
    // Same effect as a local answer: off hook, ringing stopped.
    changeCall(callId, [](call &c) {
        c.offHook = true;
        c.ring = false;
    });
}

void sdkProcess::setCallLocalHangup(int callId)
{
    logRequest("Set call local hangup: ", callId);
    // Hangups and rejects, local or remote, all just drop the record.
    removeCall(callId);
}

void sdkProcess::setCallLocalReject(int callId)
{
    logRequest("Set call local reject: ", callId);
    removeCall(callId);
}

void sdkProcess::setCallRemoteHangup(int callId)
{
    logRequest("Set call remote hangup: ", callId);
    removeCall(callId);
}

void sdkProcess::setCallRemoteReject(int callId)
{
    logRequest("Set call remote reject: ", callId);
    removeCall(callId);
}

void sdkProcess::buttonInDataTranslated(ushort deviceId, Jabra_HidInput input, bool value)
{
    sendLog(QStringLiteral("Button In Data Translated: ") + QString::number(deviceId) +
            QStringLiteral(" translatedInData: ") + utility::hidInputToString(input) +
            QStringLiteral(" buttonInData: ") +
            (value ? QStringLiteral("true") : QStringLiteral("false")));

    // Online is forwarded to every device, whether or not a call exists.
    if (input == Online) {
        for (ushort id : std::as_const(m_deviceIds))
            QMetaObject::invokeMethod(m_worker.get(), "setOnline", Qt::QueuedConnection,
                                      Q_ARG(ushort, id), Q_ARG(bool, value));
        return;
    }
    const auto active = findCall(m_activeCallId);
    if (active == m_calls.end())
        return;
    switch (input) {
    case OffHook:
        // An event matching the recorded state changes nothing; for example, an outgoing call is
        // already off hook, so value true returns here.
        if (value == active->offHook)
            return;
        // Lifting on a ringing incoming call answers it; going on hook, on any call, hangs up.
        if (value && !active->isOutgoing) {
            active->offHook = true;
            active->ring = false;
            active->mute = false;
            updateHeadsetState(true, false, false);
            sendCallAccepted(m_activeCallId);
            sendLog(QStringLiteral("Accept from headset"));
        } else {
            m_calls.erase(active);
            // The whole headset goes idle even if other calls remain; m_activeCallId is reported
            // because the iterator is invalid after erase.
            updateHeadsetState(false, false, false);
            sendCallDisconnected(m_activeCallId);
            sendLog(QStringLiteral("Hangup from headset"));
        }
        return;
    case Mute:
        // The event says which way the microphone went.
        active->mute = value;
        updateHeadsetState(active);
        if (value) {
            sendCallMuted(m_activeCallId);
            sendLog(QStringLiteral("Muted from headset"));
        } else {
            sendCallUnmuted(m_activeCallId);
            sendLog(QStringLiteral("Unmuted from headset"));
        }
        return;
    case RejectCall:
        // Rejects the active call whatever its state, incoming or outgoing.
        m_calls.erase(active);
        updateHeadsetState(false, false, false);
        sendCallRejected(m_activeCallId);
        sendLog(QStringLiteral("Reject from headset"));
        return;
    default:
        return;
    }
}

} // namespace zov::kelvor
