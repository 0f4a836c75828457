// A stand-in for the Jabra library: exports the entry points kelvor loads, records every call,
// and lets the test drive the device callbacks, each from a thread of its own as the real
// library does.
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>

#include "jabra.h"

// The exported functions get C names and default visibility, so they can be looked up by name at
// run time.
#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// This mutex guards calls and the three callbacks, because the device callbacks run on other
// threads.
std::mutex lock;
std::string calls;
// These callbacks are saved by Jabra_InitializeV2 and cleared by Jabra_Uninitialize; while they
// are null, the test controls do nothing.
Jabra_DeviceAttachedFunc attached = nullptr;
Jabra_DeviceRemovedFunc removed = nullptr;
Jabra_ButtonInDataTranslatedFunc translated = nullptr;

void record(const std::string &line)
{
    std::lock_guard guard(lock);
    calls += line + "\n";
}

// This gives flags in the form " 1" or " 0", so that, for example, "SetMute 3 1" is recorded for
// muting device 3.
std::string flag(bool value)
{
    return value ? " 1" : " 0";
}

} // namespace

FAKE_EXPORT void Jabra_SetAppID(const char *appId)
{
    record(std::string("SetAppID ") + appId);
}

FAKE_EXPORT bool Jabra_InitializeV2(Jabra_FirstScanDoneFunc, Jabra_DeviceAttachedFunc onAttached,
                                    Jabra_DeviceRemovedFunc onRemoved, Jabra_RawHidInputFunc,
                                    Jabra_ButtonInDataTranslatedFunc onTranslated,
                                    bool nonJabraDevices, void *config)
{
    {
        std::lock_guard guard(lock);
        attached = onAttached;
        removed = onRemoved;
        translated = onTranslated;
    }
    // The record shows whether non-Jabra devices were asked for and whether a config was passed,
    // but not its contents.
    record("InitializeV2" + flag(nonJabraDevices) + (config ? " config" : " noconfig"));
    return true;
}

FAKE_EXPORT int Jabra_SetSoftphoneReady(bool ready)
{
    record("SetSoftphoneReady" + flag(ready));
    return 0;
}

FAKE_EXPORT bool Jabra_Uninitialize()
{
    record("Uninitialize");
    std::lock_guard guard(lock);
    attached = nullptr;
    removed = nullptr;
    translated = nullptr;
    return true;
}

FAKE_EXPORT int Jabra_SetHidWorkingState(unsigned short id, int state)
{
    record("SetHidWorkingState " + std::to_string(id) + " " + std::to_string(state));
    return 0;
}

// The device name made by FakeJabra_Attach is allocated with new[], and it is released only when
// its info comes back here.
FAKE_EXPORT void Jabra_FreeDeviceInfo(Jabra_DeviceInfo info)
{
    record("FreeDeviceInfo " + std::to_string(info.deviceID));
    delete[] info.deviceName;
}

FAKE_EXPORT const char *Jabra_GetErrorString(int status)
{
    record("GetErrorString " + std::to_string(status));
    return "device not usable";
}

FAKE_EXPORT int Jabra_SetOffHook(unsigned short id, bool value)
{
    record("SetOffHook " + std::to_string(id) + flag(value));
    return 0;
}

FAKE_EXPORT int Jabra_SetRinger(unsigned short id, bool value)
{
    record("SetRinger " + std::to_string(id) + flag(value));
    return 0;
}

FAKE_EXPORT int Jabra_SetMute(unsigned short id, bool value)
{
    record("SetMute " + std::to_string(id) + flag(value));
    return 0;
}

FAKE_EXPORT int Jabra_SetOnline(unsigned short id, bool value)
{
    record("SetOnline " + std::to_string(id) + flag(value));
    return 0;
}

// Test controls.

FAKE_EXPORT const char *FakeJabra_TakeCalls()
{
    // The swap hands the text to a buffer per thread, and the pointer returned stays valid until
    // this thread calls again.
    static thread_local std::string taken;
    std::lock_guard guard(lock);
    taken.swap(calls);
    calls.clear();
    return taken.c_str();
}

// The callback is copied under the lock and run outside it, and the join makes the attach finish
// before the function returns.
FAKE_EXPORT void FakeJabra_Attach(unsigned short id, int errorStatus)
{
    std::thread([=] {
        Jabra_DeviceInfo info{};
        info.deviceID = id;
        info.errStatus = errorStatus;
        info.deviceName = new char[8]{'h', 'e', 'a', 'd', 's', 'e', 't', 0};
        info.parentDeviceId = 0xFFFF;
        info.deviceconnection = 1;
        Jabra_DeviceAttachedFunc callback;
        {
            std::lock_guard guard(lock);
            callback = attached;
        }
        if (callback)
            callback(info);
    }).join();
}

FAKE_EXPORT void FakeJabra_Remove(unsigned short id)
{
    std::thread([=] {
        Jabra_DeviceRemovedFunc callback;
        {
            std::lock_guard guard(lock);
            callback = removed;
        }
        if (callback)
            callback(id);
    }).join();
}

// input is passed on as a Jabra_HidInput value without any check, so the test picks the button by
// its raw number.
FAKE_EXPORT void FakeJabra_Button(unsigned short id, int input, bool value)
{
    std::thread([=] {
        Jabra_ButtonInDataTranslatedFunc callback;
        {
            std::lock_guard guard(lock);
            callback = translated;
        }
        if (callback)
            callback(id, static_cast<Jabra_HidInput>(input), value);
    }).join();
}
