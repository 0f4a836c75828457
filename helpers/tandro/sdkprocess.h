#pragma once

#include "abstractsdkprocess.h"
#include "calllistener.h"

namespace zov::tandro {

// Bridges the helper protocol to the EPOS call-control library: the helper tells the library
// about the main program's calls as a softphone would, and passes the headset's answer, hold,
// resume, end, reject and mute reports on to the main program. It keeps no calls of its own.
class sdkProcess : public abstractSdkProcess
{
    Q_OBJECT

public:
    // The library is found by its documented name, or at the path in the environment variable
    // "ZOV_EPOS_LIBRARY" (tests).
    sdkProcess(int argc, char **argv, ushort port);
    ~sdkProcess() override;

    // Before the first connection: the library file to load.
    void setLibraryName(const QString &name) { m_listener.setLibraryName(name); }
    int currentCallId() const { return m_listener.currentCallId(); }

protected:
    void setCallActivate(int callId) override;
    void setCallHold(int callId) override;
    void setCallUnhold(int callId) override;
    void setCallIncoming(int callId) override;
    void setCallOutgoing(int callId) override;
    void setCallMicrophoneMute(int callId) override;
    void setCallMicrophoneUnmute(int callId) override;
    void setCallLocalAnswer(int callId) override;
    void setCallLocalHangup(int callId) override;
    void setCallLocalReject(int callId) override;
    void setCallRemoteAnswer(int callId) override;
    void setCallRemoteHangup(int callId) override;
    void setCallRemoteReject(int callId) override;
    void initProcess() override;
    void stopProcess() override;

private:
    // Runs a library call on the session's handler, if there is a session.
    template <typename Call> void withHandler(Call call);
    void logRequest(const char *text, int callId);

    callListener m_listener;
};

} // namespace zov::tandro
