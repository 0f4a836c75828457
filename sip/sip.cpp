#include "sip.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QLibrary>
#include <QMetaMethod>

namespace zov {

namespace {

// The engine module: ../lib/<architecture>/<program>/ from the program's folder, in the build
// tree as when installed.
// Only there: a program must not load whatever lies at some other path on the user's machine.
// Tests, which run from other folders, name the build's module in ZOV_SIP_ENGINE.
QString engineModulePath()
{
    const QString given = qEnvironmentVariable("ZOV_SIP_ENGINE");
    if (!given.isEmpty())
        return given;
    return QCoreApplication::applicationDirPath() +
           QStringLiteral("/" ZOV_SIP_ENGINE_FOLDER "/" ZOV_SIP_ENGINE_NAME);
}

// How long the program's exit waits for the SIP thread, whose shutdown itself waits a few
// seconds at most for the registrar and the peers.
constexpr int threadEndLimitMs = 10000;

template <typename T> constexpr const char *argumentType();
template <> constexpr const char *argumentType<int>() { return "int"; }
template <> constexpr const char *argumentType<bool>() { return "bool"; }
template <> constexpr const char *argumentType<float>() { return "float"; }
template <> constexpr const char *argumentType<QString>() { return "QString"; }

} // namespace

sip::sip(QObject *parent)
    : QObject(parent)
    , threadContext(new QObject)
{
    thread.setObjectName(QStringLiteral("SIP"));
    threadContext->moveToThread(&thread);
    // An ended call's id may come again with a new call, which must be mutable then.
    connect(this, &sip::callHangup, this, [this](int callId) { mutedCalls.remove(callId); });
    // The worker's shutdown ends the thread (finished); a thread without a worker just ends.
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, [this] {
        post([this] {
            if (worker)
                QMetaObject::invokeMethod(worker, "shutdown", Qt::QueuedConnection);
            else
                thread.quit();
        });
    });
}

sip::~sip()
{
    if (!thread.wait(QDeadlineTimer(threadEndLimitMs))) {
        // The program must end; what the stuck thread holds is left to the system.
        qWarning("SIP thread did not end; leaving it behind");
        thread.terminate();
        thread.wait(QDeadlineTimer(threadEndLimitMs));
        return;
    }
    // The thread has ended (or never ran), so nothing else touches these any more.
    delete worker;
    delete threadContext;
}

bool sip::isInitialized() const
{
    return libraryStarted;
}

void sip::setIterateIntervals(const iteratePace::intervals &intervals)
{
    post([=, this] {
        if (QObject *engine = loadedWorker())
            QMetaObject::invokeMethod(engine, "setIterateIntervals", Qt::QueuedConnection,
                                      Q_ARG(qint64, intervals.busy.count()),
                                      Q_ARG(qint64, intervals.idle.count()),
                                      Q_ARG(qint64, intervals.linger.count()));
    });
}

void sip::holdStart()
{
    startHeld = true;
}

void sip::releaseStart()
{
    startHeld = false;
    if (initRequested)
        startThread();
}

void sip::startThread()
{
    if (!threadStarted) {
        threadStarted = true;
        thread.start(QThread::InheritPriority);
    }
}

// The task hands its request on to the worker as a queued call, so that the worker sees it as
// the program's request (its library wakes on those) and requests keep their order.
void sip::post(std::function<void()> task)
{
    QMetaObject::invokeMethod(threadContext, std::move(task), Qt::QueuedConnection);
}

QObject *sip::loadedWorker()
{
    if (worker || engineMissing)
        return worker;
    const QString path = engineModulePath();
    QString problem = QStringLiteral("module not found: ") + path;
    if (QFileInfo::exists(path)) {
        QLibrary module(path);
        using create = QObject *(*)();
        if (auto make = reinterpret_cast<create>(module.resolve("zovCreateSipWorker")))
            worker = make();
        else
            problem = module.errorString();
    }
    if (!worker) {
        engineMissing = true;
        QMetaObject::invokeMethod(
            this,
            [this, problem] {
                emit error(SipError::Init, 0, QStringLiteral("engine"), problem, QString());
            },
            Qt::QueuedConnection);
        return nullptr;
    }

    // Each signal of the worker comes back as this object's signal of the same signature.
    const QMetaObject *engine = worker->metaObject();
    for (int i = staticMetaObject.methodOffset(); i < staticMetaObject.methodCount(); ++i) {
        const QMetaMethod signal = staticMetaObject.method(i);
        if (signal.methodType() != QMetaMethod::Signal || signal.name() == "initialized")
            continue;
        const int index = engine->indexOfSignal(signal.methodSignature().constData());
        if (index < 0) {
            qWarning("SIP engine lacks the signal %s", signal.methodSignature().constData());
            continue;
        }
        connect(worker, engine->method(index), this, signal, Qt::QueuedConnection);
    }
    connect(worker, SIGNAL(initialized()), this, SLOT(libraryInitialized()), Qt::QueuedConnection);
    // finished is emitted in the SIP thread and ends that thread's event loop from inside it.
    connect(worker, SIGNAL(finished()), &thread, SLOT(quit()), Qt::DirectConnection);
    return worker;
}

void sip::libraryInitialized()
{
    libraryStarted = true;
    emit initialized();
}

void sip::init(QString branding, QString appVersion, QString versionBuild, QString versionBranch)
{
    post([=, this] {
        if (QObject *engine = loadedWorker())
            QMetaObject::invokeMethod(engine, "init", Qt::QueuedConnection,
                                      Q_ARG(QString, branding), Q_ARG(QString, appVersion),
                                      Q_ARG(QString, versionBuild), Q_ARG(QString, versionBranch));
    });
    initRequested = true;
    if (!startHeld)
        startThread();
}

void sip::createAccount(QString host, QString username, QString password, QString srtp,
                        QString transport, int port)
{
    post([=, this] {
        if (QObject *engine = loadedWorker())
            QMetaObject::invokeMethod(engine, "createAccount", Qt::QueuedConnection,
                                      Q_ARG(QString, host), Q_ARG(QString, username),
                                      Q_ARG(QString, password), Q_ARG(QString, srtp),
                                      Q_ARG(QString, transport), Q_ARG(int, port));
    });
}

} // namespace zov

namespace zov {

template <typename... Args> void sip::forward(const char *slot, Args... args)
{
    post([=, this] {
        if (QObject *engine = loadedWorker())
            QMetaObject::invokeMethod(engine, slot, Qt::QueuedConnection,
                                      QArgument<Args>(argumentType<Args>(), args)...);
    });
}

void sip::setMicrophoneTesterEnabled(bool enabled)
{
    forward("setMicrophoneTesterEnabled", enabled);
}
void sip::activateCall(int callId) { forward("activateCall", callId); }
void sip::makeCall(QString number) { forward("makeCall", number); }
void sip::refreshAudioDevices() { forward("refreshAudioDevices"); }
void sip::answer(int callId) { forward("answer", callId); }
void sip::hangup(int callId) { forward("hangup", callId); }
void sip::transfer(int callId, QString number) { forward("transfer", callId, number); }
void sip::dtmf(int callId, QString digits) { forward("dtmf", callId, digits); }
void sip::hold(int callId) { forward("hold", callId); }
void sip::unhold(int callId) { forward("unhold", callId); }
void sip::setDefaultSpeaker(int deviceId) { forward("setDefaultSpeaker", deviceId); }
void sip::setDefaultMicrophone(int deviceId) { forward("setDefaultMicrophone", deviceId); }
void sip::setSpeaker(int callId, int deviceId) { forward("setSpeaker", callId, deviceId); }
void sip::setMicrophone(int callId, int deviceId) { forward("setMicrophone", callId, deviceId); }
void sip::setSpeakerLevel(int callId, float level) { forward("setSpeakerLevel", callId, level); }
void sip::setMicrophoneLevel(int callId, float level)
{
    forward("setMicrophoneLevel", callId, level);
}
void sip::setSpeakerDefaultLevel(float level) { forward("setSpeakerDefaultLevel", level); }
void sip::setMicrophoneDefaultLevel(float level) { forward("setMicrophoneDefaultLevel", level); }
void sip::muteSpeaker(int callId) { forward("muteSpeaker", callId); }
void sip::unmuteSpeaker(int callId) { forward("unmuteSpeaker", callId); }

void sip::muteMicrophone(int callId)
{
    if (mutedCalls.contains(callId))
        return;
    mutedCalls.insert(callId);
    forward("muteMicrophone", callId);
}

void sip::unmuteMicrophone(int callId)
{
    if (!mutedCalls.remove(callId))
        return;
    forward("unmuteMicrophone", callId);
}

void sip::setDisconnectToneFile(QString file) { forward("setDisconnectToneFile", file); }
void sip::setRingToneFile(QString file) { forward("setRingToneFile", file); }
void sip::setRingingToneFile(QString file) { forward("setRingingToneFile", file); }
void sip::setWaitingToneFile(QString file) { forward("setWaitingToneFile", file); }
void sip::setBusyToneFile(QString file) { forward("setBusyToneFile", file); }
void sip::enableDisconnectTone(bool yes) { forward("enableDisconnectTone", yes); }
// The SIP thread never plays the ring tone (an incoming call rings through its own sound
// item); the switch is passed on all the same.
void sip::enableRingTone(bool yes) { forward("enableRingTone", yes); }
void sip::enableRingingTone(bool yes) { forward("enableRingingTone", yes); }
void sip::enableWaitingTone(bool yes) { forward("enableWaitingTone", yes); }
void sip::enableBusyTone(bool yes) { forward("enableBusyTone", yes); }

} // namespace zov
