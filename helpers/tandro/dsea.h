/*
 * Declares the EPOS library's types the helper uses: plain structs, enums, four abstract
 * interfaces and the pointer type of the exported factory. The helper implements ILogger and
 * ICallControlListener, the factory returns an ICallControl, and that in turn yields the
 * ISoftphoneEventHandler the helper starts and stops. These types must match a library built
 * separately, so the order of virtual functions, struct members and enum values has to stay as it
 * is.
 */
#pragma once

#include <memory>
#include <string>

// The part of the EPOS call-control library's interface that tandro uses, declared here because
// the library is loaded at run time (it is not part of the system, and may well be missing).
namespace dsea::callcontrol::sdk {

// Enumerators take implicit values from 0, in this order.
enum class LogLevel { Trace, Debug, Info, Warning, Error };
enum class LoginStatusValue { LoggedOut, LoggedIn, Failed };

// Passed by reference from the library; callListener reads only DeviceName.
struct DeviceInfo
{
    std::string DeviceName;
    std::string ProductId;
};

// Given to the factory by reference; its three strings identify the softphone.
struct SoftphoneInfoSt
{
    std::string Name;
    std::string Vendor;
    std::string Version;
};

class ILogger
{
public:
    virtual ~ILogger() = default;
    virtual void WriteLog(LogLevel level, const std::string &text) = 0;
};

class ICallControlListener
{
public:
    virtual ~ICallControlListener() = default;
    virtual void LoginStatusChanged(LoginStatusValue value) = 0;
    virtual void HeadsetAvailable(const DeviceInfo &info) = 0;
    virtual void HeadsetRemoved(const DeviceInfo &info) = 0;
    virtual void HeadsetConnected(const DeviceInfo &info) = 0;
    virtual void HeadsetDisconnected(const DeviceInfo &info) = 0;
    virtual void AcceptCall(const std::string &callId) = 0;
    virtual void HoldCall(const std::string &callId) = 0;
    virtual void ResumeCall(const std::string &callId) = 0;
    virtual void EndCall(const std::string &callId) = 0;
    virtual void RejectCall(const std::string &callId) = 0;
    virtual void RequestMuteStatus() = 0;
    virtual void SetMuteStatus(bool muted) = 0;
    virtual void OffHook(const std::string &text) = 0;
    virtual void Redial(const std::string &text) = 0;
    virtual void ResponseSystemInformation(const std::string &key, const std::string &value) = 0;
};

// Shared with the library through a shared_ptr; callListener holds its copy until release.
class ISoftphoneEventHandler
{
public:
    virtual ~ISoftphoneEventHandler() = default;
    virtual void Start() = 0;
    virtual void Stop() = 0;
    virtual void OutgoingCall(const std::string &callId) = 0;
    virtual void IncomingCall(const std::string &callId) = 0;
    virtual void CallActive(const std::string &callId) = 0;
    virtual void HoldCall(const std::string &callId) = 0;
    virtual void EndCall(const std::string &callId) = 0;
    virtual void SetMute(bool muted) = 0;
};

// The factory's caller owns it: callListener deletes it through this virtual destructor.
class ICallControl
{
public:
    virtual ~ICallControl() = default;
    // callListener treats a null result as no session.
    virtual std::shared_ptr<ISoftphoneEventHandler> GetSoftphoneEventHandler() = 0;
};

// The one function imported from the library, by this name.
using CreateCallControlInstanceFunc = ICallControl *(*)(const SoftphoneInfoSt &info,
                                                        ICallControlListener *listener,
                                                        ILogger *logger, int flags);

} // namespace dsea::callcontrol::sdk
