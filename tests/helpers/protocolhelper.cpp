// A helper with no vendor side: each call request is echoed as a log line "operation id". Its
// headset follows a microphone mute as a real one does and reports it as a press of its button:
// from the event loop, to the current client. "PROTOCOL_HELPER_GREETING_MS" shortens the time a
// connection has to greet.
#include "abstractsdkprocess.h"

#include <QCoreApplication>
#include <QTimer>

namespace {

class protocolHelper : public zov::abstractSdkProcess
{
public:
    using abstractSdkProcess::abstractSdkProcess;

protected:
    void setCallActivate(int id) override { echo("callActivate", id); }
    void setCallHold(int id) override { echo("callHold", id); }
    void setCallUnhold(int id) override { echo("callUnhold", id); }
    void setCallIncoming(int id) override { echo("callIncoming", id); }
    void setCallOutgoing(int id) override { echo("callOutgoing", id); }
    void setCallMicrophoneMute(int id) override
    {
        echo("callMicrophoneMute", id);
        QTimer::singleShot(0, this, [this, id] { sendCallMuted(id); });
    }
    void setCallMicrophoneUnmute(int id) override { echo("callMicrophoneUnmute", id); }
    void setCallLocalAnswer(int id) override { echo("callLocalAnswer", id); }
    void setCallLocalHangup(int id) override { echo("callLocalHangup", id); }
    void setCallLocalReject(int id) override { echo("callLocalReject", id); }
    void setCallRemoteAnswer(int id) override { echo("callRemoteAnswer", id); }
    void setCallRemoteHangup(int id) override { echo("callRemoteHangup", id); }
    void setCallRemoteReject(int id) override { echo("callRemoteReject", id); }
    void initProcess() override { sendHeadsetConnected(QStringLiteral("protocol")); }
    void stopProcess() override { QCoreApplication::quit(); }

private:
    void echo(const char *operation, int id)
    {
        sendLog(QLatin1String(operation) + QLatin1Char(' ') + QString::number(id));
    }
};

} // namespace

int main(int argc, char **argv)
{
    protocolHelper helper(argc, argv, zov::abstractSdkProcess::portSetting(7773));
    bool ok = false;
    const int greetingMs = qEnvironmentVariableIntValue("PROTOCOL_HELPER_GREETING_MS", &ok);
    if (ok && greetingMs > 0)
        helper.setGreetingTimeout(std::chrono::milliseconds(greetingMs));
    return helper.exec();
}
