#pragma once

#include <QDebug>
#include <QMetaType>
#include <QString>

#include "jabra.h"

namespace zov::kelvor {

// The helper's copy of the library's device record, taken before the library frees it.
struct deviceInfo
{
    deviceInfo() = default;
    explicit deviceInfo(const Jabra_DeviceInfo &info);

    bool isDongle = false;
    ushort parentDeviceId = 0xFFFF;
    quint16 connection = 0;
    ushort deviceId = 0;
    quint16 errorStatus = 0;
    QString serialNumber;

    bool hasParentDeviceId() const { return parentDeviceId != 0xFFFF; }
    QString print() const;
};

QDebug operator<<(QDebug debug, const deviceInfo &info);

namespace utility {
// The name of a translated button input, "Unknown value" for a value outside the enumeration.
QString hidInputToString(Jabra_HidInput input);
} // namespace utility

} // namespace zov::kelvor

Q_DECLARE_METATYPE(zov::kelvor::deviceInfo)
Q_DECLARE_METATYPE(Jabra_HidInput)
