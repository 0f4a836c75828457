#pragma once

#include <QList>
#include <QThread>

#include <functional>
#include <memory>

#include "abstractsdkprocess.h"
#include "apiworker.h"

namespace zov::kelvor {

// Bridges the helper protocol to the Jabra library: every attached Jabra device shows the state
// of the call the main program activated last, and its buttons answer, end, reject and mute it.
class sdkProcess : public abstractSdkProcess
{
    Q_OBJECT

public:
    // The application id handed to the library when the setting "jabraAppId" is not set.
    static constexpr const char *defaultApplicationId =
        "Vq3TmRw8LpZc2NdYhB6sXgE1uKfJo9AiWe4rCt7bHn0=";

    struct call
    {
        explicit call(int id)
            : id(id)
        {}
        int id;
        bool offHook = false;
        bool ring = false;
        bool mute = false;
        bool isOutgoing = false;
    };

    // The library is found by its documented name, or at the path in the environment variable
    // "ZOV_JABRA_LIBRARY" (tests); the application id comes from the helper's settings.
    sdkProcess(int argc, char **argv, ushort port);
    ~sdkProcess() override;

    // Before the first connection: the library file to load.
    void setLibraryName(const QString &name);
    static QString applicationIdSetting();

    const QList<call> &calls() const { return m_calls; }
    const QList<ushort> &deviceIds() const { return m_deviceIds; }
    int activeCallId() const { return m_activeCallId; }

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

private slots:
    void deviceAttached(const zov::kelvor::deviceInfo &info);
    void deviceRemoved(ushort deviceId);
    void buttonInDataTranslated(ushort deviceId, Jabra_HidInput input, bool value);

private:
    void makeWorker(const QString &libraryName);
    QList<call>::iterator findCall(int callId);
    void removeCall(int callId);
    // Changes a known call and shows it on the headsets; an unknown id changes nothing.
    void changeCall(int callId, const std::function<void(call &)> &change);
    void updateHeadsetState(bool offHook, bool ring, bool mute);
    void updateHeadsetState(QList<call>::const_iterator position);
    void logRequest(const char *text, int callId);

    QThread m_workerThread;
    QList<ushort> m_deviceIds;
    QList<call> m_calls;
    int m_activeCallId = -1;
    std::unique_ptr<apiWorker> m_worker;
};

} // namespace zov::kelvor
