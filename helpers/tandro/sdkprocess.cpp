/*
 * Runs the helper process that sits between the main program and the headset library. The main
 * program's call requests arrive through the abstractSdkProcess overrides. Each override may
 * record the call id on the callListener, then calls the matching method on the session's event
 * handler if a session exists, then sends a log line. Headset reports come back from the listener
 * as signals. Each one is forwarded to the main program, and for mute, hold, reject, disconnect
 * and accept it is also fed back into the matching request so the library's state follows the
 * headset. A session is opened in initProcess and released in stopProcess or in the destructor.
 */
#include "sdkprocess.h"

#include <QCoreApplication>

#include <string>

namespace zov::tandro {

namespace {
// The library takes call ids as decimal text, so call 42 becomes "42".
std::string idText(int callId)
{
    return std::to_string(callId);
}
} // namespace

sdkProcess::sdkProcess(int argc, char **argv, ushort port)
    : abstractSdkProcess(argc, argv, port)
{
    // An unset or empty variable keeps the listener's default library name.
    const QString library = qEnvironmentVariable("ZOV_EPOS_LIBRARY");
    if (!library.isEmpty())
        m_listener.setLibraryName(library);

    // The library reports on threads of its own: every connection delivers in this thread, the
    // message to the main program first, then the helper's own step for the same call.
    callListener *l = &m_listener;
    connect(l, &callListener::sendLog, this, &sdkProcess::sendLog);
    connect(l, &callListener::sendError, this, &sdkProcess::sendError);
    connect(l, &callListener::sendHeadsetConnected, this, &sdkProcess::sendHeadsetConnected);
    connect(l, &callListener::sendHeadsetRemoved, this, &sdkProcess::sendHeadsetRemoved);
    connect(l, &callListener::sendHeadsetAvailable, this, &sdkProcess::sendHeadsetAvailable);
    connect(l, &callListener::sendCallMuted, this, &sdkProcess::sendCallMuted);
    // A mute pressed on the headset is first reported, then confirmed to the library through the
    // same SetMute path a request from the main program uses.
    connect(l, &callListener::sendCallMuted, this, [this](int id) { setCallMicrophoneMute(id); });
    connect(l, &callListener::sendCallUnmuted, this, &sdkProcess::sendCallUnmuted);
    connect(l, &callListener::sendCallUnmuted, this,
            [this](int id) { setCallMicrophoneUnmute(id); });
    connect(l, &callListener::sendCallHold, this, &sdkProcess::sendCallHold);
    connect(l, &callListener::sendCallHold, this, [this](int id) { setCallHold(id); });
    connect(l, &callListener::sendCallUnhold, this, &sdkProcess::sendCallUnhold);
    connect(l, &callListener::sendCallUnhold, this, [this](int id) { setCallUnhold(id); });
    connect(l, &callListener::sendCallRejected, this, &sdkProcess::sendCallRejected);
    // A reject and a disconnect from the headset both end the call in the library through EndCall,
    // as a local hangup request would.
    connect(l, &callListener::sendCallRejected, this, [this](int id) { setCallLocalHangup(id); });
    connect(l, &callListener::sendCallDisconnected, this, &sdkProcess::sendCallDisconnected);
    connect(l, &callListener::sendCallDisconnected, this,
            [this](int id) { setCallLocalHangup(id); });
    connect(l, &callListener::sendCallAccepted, this, &sdkProcess::sendCallAccepted);
    // Accepting on the headset only makes the call current; setCallActivate sends nothing to the
    // library.
    connect(l, &callListener::sendCallAccepted, this, [this](int id) { setCallActivate(id); });
}

sdkProcess::~sdkProcess()
{
    // Ends any open library session before the listener itself is destroyed.
    m_listener.release();
}

template <typename Call> void sdkProcess::withHandler(Call call)
{
    // A copy holds the handler for the length of the call.
    if (const auto handler = m_listener.eventHandler())
        call(*handler);
}

// Builds lines such as "Set call hold: " followed by 7, giving "Set call hold: 7".
void sdkProcess::logRequest(const char *text, int callId)
{
    sendLog(QLatin1String(text) + QString::number(callId));
}

void sdkProcess::initProcess()
{
    // Every connection of the main program starts a fresh library session.
    m_listener.release();
    // Releasing first means a reconnect never leaves two sessions open at once.
    m_listener.init();
}

void sdkProcess::stopProcess()
{
    m_listener.release();
    // The session is released before the event loop is asked to stop, so the library is closed
    // while the process is still running.
    QCoreApplication::quit();
}

// Only records the id as current; the library is not told, and the request is still logged.
void sdkProcess::setCallActivate(int callId)
{
    m_listener.currentCallId(callId);
    logRequest("Set call active: ", callId);
}

void sdkProcess::setCallHold(int callId)
{
    withHandler([&](auto &handler) { handler.HoldCall(idText(callId)); });
    logRequest("Set call hold: ", callId);
}

void sdkProcess::setCallUnhold(int callId)
{
    // The library has no resume call here; a resumed call is reported to it as active again.
    withHandler([&](auto &handler) { handler.CallActive(idText(callId)); });
    logRequest("Set call unhold: ", callId);
}

void sdkProcess::setCallIncoming(int callId)
{
    m_listener.currentCallId(callId);
    // The id is recorded before the library hears of the call, so a headset report that follows at
    // once already finds the current call.
    withHandler([&](auto &handler) { handler.IncomingCall(idText(callId)); });
    logRequest("Set call incoming: ", callId);
}

void sdkProcess::setCallOutgoing(int callId)
{
    m_listener.currentCallId(callId);
    withHandler([&](auto &handler) { handler.OutgoingCall(idText(callId)); });
    logRequest("Set call outgoing: ", callId);
}

void sdkProcess::setCallMicrophoneMute(int callId)
{
    m_listener.currentCallId(callId);
    // The library's mute is a single switch, not per call; the id is recorded only so that later
    // reports name this call.
    withHandler([&](auto &handler) { handler.SetMute(true); });
    logRequest("Set call mic mute: ", callId);
}

void sdkProcess::setCallMicrophoneUnmute(int callId)
{
    m_listener.currentCallId(callId);
    withHandler([&](auto &handler) { handler.SetMute(false); });
    logRequest("Set call mic unmute: ", callId);
}

void sdkProcess::setCallLocalAnswer(int callId)
{
    m_listener.currentCallId(callId);
    // Answering locally and answering remotely both reach the library as CallActive with the
    // call's id.
    withHandler([&](auto &handler) { handler.CallActive(idText(callId)); });
    logRequest("Set call local answer: ", callId);
}

void sdkProcess::setCallLocalHangup(int callId)
{
    // Every kind of end, whether hangup or reject and local or remote, reaches the library as
    // EndCall with the call's id.
    withHandler([&](auto &handler) { handler.EndCall(idText(callId)); });
    logRequest("Set call local hangup: ", callId);
}

void sdkProcess::setCallLocalReject(int callId)
{
    withHandler([&](auto &handler) { handler.EndCall(idText(callId)); });
    logRequest("Set call local reject: ", callId);
}

void sdkProcess::setCallRemoteAnswer(int callId)
{
    m_listener.currentCallId(callId);
    withHandler([&](auto &handler) { handler.CallActive(idText(callId)); });
    logRequest("Set call remove answer: ", callId);
}

void sdkProcess::setCallRemoteHangup(int callId)
{
    withHandler([&](auto &handler) { handler.EndCall(idText(callId)); });
    logRequest("Set call remote hangup: ", callId);
}

void sdkProcess::setCallRemoteReject(int callId)
{
    // The one request without a log line.
    withHandler([&](auto &handler) { handler.EndCall(idText(callId)); });
}

} // namespace zov::tandro
