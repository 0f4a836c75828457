// A stand-in for the EPOS call-control library: exports the one function tandro loads, records
// what the helper tells it, and lets the test drive the listener, each report from a thread of
// its own as the real library may do.
#include <mutex>
#include <string>
#include <thread>

#include "dsea.h"

// The exported functions get C names and default visibility, so they can be looked up by name at
// run time.
#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))

using namespace dsea::callcontrol::sdk;

namespace {

// This mutex guards calls, listener and instances, because reports come from other threads.
std::mutex lock;
// One line per recorded call, each ending in a newline, until FakeDsea_TakeCalls empties it.
std::string calls;
// The listener is set by CreateCallControlInstance and cleared by Stop, and reports are dropped
// while it is null.
ICallControlListener *listener = nullptr;
int instances = 0;

void record(const std::string &line)
{
    std::lock_guard guard(lock);
    calls += line + "\n";
}

class handler : public ISoftphoneEventHandler
{
public:
    void Start() override { record("Start"); }
    // record takes the mutex itself, and std::mutex is not recursive, so the lock is taken again
    // separately afterwards.
    void Stop() override
    {
        record("Stop");
        std::lock_guard guard(lock);
        listener = nullptr;
    }
    void OutgoingCall(const std::string &id) override { record("OutgoingCall " + id); }
    void IncomingCall(const std::string &id) override { record("IncomingCall " + id); }
    void CallActive(const std::string &id) override { record("CallActive " + id); }
    void HoldCall(const std::string &id) override { record("HoldCall " + id); }
    void EndCall(const std::string &id) override { record("EndCall " + id); }
    void SetMute(bool muted) override { record(muted ? "SetMute 1" : "SetMute 0"); }
};

class callControl : public ICallControl
{
public:
    // The count goes up here and down in the destructor, so FakeDsea_Instances shows whether the
    // library object was deleted.
    callControl() { ++instances; }
    ~callControl() override
    {
        record("Destroy");
        --instances;
    }
    std::shared_ptr<ISoftphoneEventHandler> GetSoftphoneEventHandler() override
    {
        return m_handler;
    }

private:
    std::shared_ptr<handler> m_handler = std::make_shared<handler>();
};

// The listener is copied under the lock and called outside it, so a listener that calls back into
// record cannot deadlock. The join makes each report finish before the caller returns, which keeps
// the references in FakeDsea_Report valid.
template <typename Report> void fromLibraryThread(Report report)
{
    std::thread([report] {
        ICallControlListener *target;
        {
            std::lock_guard guard(lock);
            target = listener;
        }
        if (target)
            report(*target);
    }).join();
}

} // namespace

// The record shows the software info and flags exactly as they were passed in. logger must not be
// null, since it is used straight away.
FAKE_EXPORT ICallControl *CreateCallControlInstance(const SoftphoneInfoSt &info,
                                                    ICallControlListener *callListener,
                                                    ILogger *logger, int flags)
{
    record("Create " + info.Name + "/" + info.Vendor + "/" + info.Version + " " +
           std::to_string(flags));
    logger->WriteLog(LogLevel::Info, "library started");
    std::lock_guard guard(lock);
    listener = callListener;
    return new callControl;
}

// Test controls.

FAKE_EXPORT const char *FakeDsea_TakeCalls()
{
    // The swap hands the text to a buffer per thread, and the pointer returned stays valid until
    // this thread calls again.
    static thread_local std::string taken;
    std::lock_guard guard(lock);
    taken.swap(calls);
    calls.clear();
    return taken.c_str();
}

FAKE_EXPORT int FakeDsea_Instances()
{
    std::lock_guard guard(lock);
    return instances;
}

// Reports of the headset: "accept", "hold", "resume", "end", "reject", "offhook", "redial" with
// a text; "connected", "disconnected", "removed", "available" with a device name; "mute" with
// "1" or "0"; "login" with a number.
FAKE_EXPORT void FakeDsea_Report(const char *what, const char *text)
{
    // The strings are copied before the thread starts. An unknown kind reaches the listener with
    // no call made, and "login" needs a number text, or std::stoi throws.
    const std::string kind(what);
    const std::string value(text);
    fromLibraryThread([&](ICallControlListener &l) {
        const DeviceInfo device{value, "0x1234"};
        if (kind == "accept")
            l.AcceptCall(value);
        else if (kind == "hold")
            l.HoldCall(value);
        else if (kind == "resume")
            l.ResumeCall(value);
        else if (kind == "end")
            l.EndCall(value);
        else if (kind == "reject")
            l.RejectCall(value);
        else if (kind == "offhook")
            l.OffHook(value);
        else if (kind == "redial")
            l.Redial(value);
        else if (kind == "connected")
            l.HeadsetConnected(device);
        else if (kind == "disconnected")
            l.HeadsetDisconnected(device);
        else if (kind == "removed")
            l.HeadsetRemoved(device);
        else if (kind == "available")
            l.HeadsetAvailable(device);
        else if (kind == "mute")
            l.SetMuteStatus(value == "1");
        else if (kind == "login")
            l.LoginStatusChanged(static_cast<LoginStatusValue>(std::stoi(value)));
    });
}
