#pragma once

#include <QString>

// The part of the Jabra library's C interface that kelvor uses, declared here because the
// library is loaded at run time (it is not part of the system, and may well be missing). The
// record and enumeration follow the library's own header; only the fields named below are read.

extern "C" {

typedef enum {
    Undefined = 0,
    OffHook = 1,
    Mute = 2,
    Flash = 3,
    Redial = 4,
    Key0 = 5,
    KeyStar = 15,
    KeyPound = 16,
    KeyClear = 17,
    Online = 18,
    SpeedDial = 19,
    VoiceMail = 20,
    LineBusy = 21,
    RejectCall = 22,
    OutOfRange = 23,
    PseudoOffHook = 24,
    Button1 = 25,
    Button2 = 26,
    Button3 = 27,
    VolumeUp = 28,
    VolumeDown = 29,
    FireAlarm = 30,
    JackConnection = 31,
    QDConnection = 32,
    HeadsetConnection = 33,
} Jabra_HidInput;

typedef struct _DeviceInfo
{
    unsigned short deviceID;
    unsigned short productID;
    unsigned short vendorID;
    char *deviceName;
    char *usbDevicePath;
    char *parentInstanceId;
    int errStatus;
    bool isDongle;
    char *dongleName;
    char *variant;
    char *serialNumber;
    bool isInFirmwareUpdateMode;
    int deviceconnection;
    unsigned long connectionId;
    unsigned short parentDeviceId;
} Jabra_DeviceInfo;

typedef void (*Jabra_FirstScanDoneFunc)();
typedef void (*Jabra_DeviceAttachedFunc)(Jabra_DeviceInfo deviceInfo);
typedef void (*Jabra_DeviceRemovedFunc)(unsigned short deviceID);
typedef void (*Jabra_RawHidInputFunc)(unsigned short deviceID, unsigned short usagePage,
                                      unsigned short usage, bool buttonInData);
typedef void (*Jabra_ButtonInDataTranslatedFunc)(unsigned short deviceID,
                                                 Jabra_HidInput translatedInData,
                                                 bool buttonInData);
}

namespace zov::kelvor {

// The library's entry points, resolved by name from the library file.
struct jabraLibrary
{
    // The library's documented name: libjabra.
    static constexpr const char *defaultName = "jabra";

    // Loads the library and resolves every entry point; on failure says why in error.
    bool load(const QString &fileName, QString *error);

    void (*setAppId)(const char *appId) = nullptr;
    bool (*initializeV2)(Jabra_FirstScanDoneFunc, Jabra_DeviceAttachedFunc, Jabra_DeviceRemovedFunc,
                         Jabra_RawHidInputFunc, Jabra_ButtonInDataTranslatedFunc,
                         bool nonJabraDeviceDetection, void *config) = nullptr;
    int (*setSoftphoneReady)(bool ready) = nullptr;
    bool (*uninitialize)() = nullptr;
    int (*setHidWorkingState)(unsigned short deviceID, int state) = nullptr;
    void (*freeDeviceInfo)(Jabra_DeviceInfo info) = nullptr;
    const char *(*getErrorString)(int errStatus) = nullptr;
    int (*setOffHook)(unsigned short deviceID, bool offHook) = nullptr;
    int (*setRinger)(unsigned short deviceID, bool ringer) = nullptr;
    int (*setMute)(unsigned short deviceID, bool mute) = nullptr;
    int (*setOnline)(unsigned short deviceID, bool online) = nullptr;
};

} // namespace zov::kelvor
