#pragma once

#include <QObject>
#include <QString>

#include <atomic>
#include <memory>

#include "dsea.h"

namespace zov::tandro {

// The helper's side of the EPOS library: keeps the library session, and turns the library's
// reports, which may come on threads of its own, into signals for the helper's thread.
class callListener : public QObject,
                     public dsea::callcontrol::sdk::ILogger,
                     public dsea::callcontrol::sdk::ICallControlListener
{
    Q_OBJECT

public:
    // The library is looked for under its documented name unless a file is given.
    static constexpr const char *defaultLibraryName = "DseaCallControlSdk";

    explicit callListener(QObject *parent = nullptr);
    ~callListener() override;

    void setLibraryName(const QString &name) { m_libraryName = name; }

    // Starts a library session; false (after saying why) when there is no library or session.
    bool init();
    void release();
    void currentCallId(int callId) { m_currentCallId = callId; }
    int currentCallId() const { return m_currentCallId; }
    // The handler of the running session, or none.
    std::shared_ptr<dsea::callcontrol::sdk::ISoftphoneEventHandler> eventHandler() const
    {
        return m_eventHandler;
    }

    void WriteLog(dsea::callcontrol::sdk::LogLevel level, const std::string &text) override;
    void LoginStatusChanged(dsea::callcontrol::sdk::LoginStatusValue value) override;
    void HeadsetAvailable(const dsea::callcontrol::sdk::DeviceInfo &info) override;
    void HeadsetRemoved(const dsea::callcontrol::sdk::DeviceInfo &info) override;
    void HeadsetConnected(const dsea::callcontrol::sdk::DeviceInfo &info) override;
    void HeadsetDisconnected(const dsea::callcontrol::sdk::DeviceInfo &info) override;
    void AcceptCall(const std::string &callId) override;
    void HoldCall(const std::string &callId) override;
    void ResumeCall(const std::string &callId) override;
    void EndCall(const std::string &callId) override;
    void RejectCall(const std::string &callId) override;
    void RequestMuteStatus() override;
    void SetMuteStatus(bool muted) override;
    void OffHook(const std::string &text) override;
    void Redial(const std::string &text) override;
    void ResponseSystemInformation(const std::string &key, const std::string &value) override;

signals:
    void sendCallHold(int callId);
    void sendCallUnhold(int callId);
    void sendCallDisconnected(int callId);
    void sendCallAccepted(int callId);
    void sendCallRejected(int callId);
    void sendCallMuted(int callId);
    void sendCallUnmuted(int callId);
    void sendLog(const QString &text);
    void sendError(const QString &text);
    void sendHeadsetConnected(const QString &name);
    void sendHeadsetRemoved(const QString &name);
    void sendHeadsetAvailable(const QString &name);

private:
    // The library's id text as a call id; false (after a log line) when it is not one.
    bool readCallId(const std::string &text, int *callId);

    QString m_libraryName = QString::fromLatin1(defaultLibraryName);
    // Looked up once per process: a missing library is not looked for again.
    dsea::callcontrol::sdk::CreateCallControlInstanceFunc m_create = nullptr;
    bool m_looked = false;
    QString m_missing;
    // Written by requests in the helper's thread and by accept reports on the library's.
    std::atomic<int> m_currentCallId{0};
    dsea::callcontrol::sdk::ICallControl *m_callControl = nullptr;
    std::shared_ptr<dsea::callcontrol::sdk::ISoftphoneEventHandler> m_eventHandler;
};

} // namespace zov::tandro
