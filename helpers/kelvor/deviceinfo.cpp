/*
 * Converts the library's device record and button codes into the helper's own types, and into text
 * for logs. The fields the constructor reads are copied by value, so a deviceInfo stays valid
 * after the library frees its record.
 */
#include "deviceinfo.h"

namespace zov::kelvor {

// errStatus and deviceconnection are ints narrowed to quint16; values outside 0..65535 wrap.
deviceInfo::deviceInfo(const Jabra_DeviceInfo &info)
    : isDongle(info.isDongle)
    , parentDeviceId(info.parentDeviceId)
    , connection(static_cast<quint16>(info.deviceconnection))
    , deviceId(info.deviceID)
    , errorStatus(static_cast<quint16>(info.errStatus))
{}

QString deviceInfo::print() const
{
    return QStringLiteral(
               "deviceId: %1, connection: %2, parentDeviceId: %3, isDongle: %4, errorStatus: %5, "
               "serialNumber: %6")
        .arg(deviceId)
        .arg(connection)
        .arg(parentDeviceId)
        .arg(isDongle ? 1 : 0)
        .arg(errorStatus)
        .arg(serialNumber);
}

QDebug operator<<(QDebug debug, const deviceInfo &info)
{
    // Unlike print, this leaves out the serial number.
    debug << "deviceId:" << info.deviceId << ", connection:" << info.connection
          << ", parentDeviceId:" << info.parentDeviceId << ", isDongle:" << info.isDongle
          << ", errorStatus: " << info.errorStatus;
    return debug;
}

QString utility::hidInputToString(Jabra_HidInput input)
{
    // Indexed by the enumeration's numeric value, so the order must match Jabra_HidInput:
    // Key1..Key9 fill 6..14, which the enumeration leaves unnamed, and Online lands at 18.
    static const char *const names[] = {"Undefined",     "OffHook",
                                        "Mute",          "Flash",
                                        "Redial",        "Key0",
                                        "Key1",          "Key2",
                                        "Key3",          "Key4",
                                        "Key5",          "Key6",
                                        "Key7",          "Key8",
                                        "Key9",          "KeyStar",
                                        "KeyPound",      "KeyClear",
                                        "Online",        "SpeedDial",
                                        "VoiceMail",     "LineBusy",
                                        "RejectCall",    "OutOfRange",
                                        "PseudoOffHook", "Button1",
                                        "Button2",       "Button3",
                                        "VolumeUp",      "VolumeDown",
                                        "FireAlarm",     "JackConnection",
                                        "QDConnection",  "HeadsetConnection"};
    const int value = static_cast<int>(input);
    // Any value outside the table's 34 entries, such as a negative one or 34, gives the fallback
    // text.
    if (value < 0 || value >= int(std::size(names)))
        return QStringLiteral("Unknown value");
    return QLatin1String(names[value]);
}

} // namespace zov::kelvor
