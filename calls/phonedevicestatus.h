#pragma once

#include <QObject>

namespace zov {

// States of a phone device (extension) as the service reports them.
class PhoneDeviceStatus : public QObject
{
    Q_OBJECT

public:
    enum Enum {
        ExtensionRemoved = -2,
        ExtensionHintRemoved = -1,
        Idle = 0,
        InUse = 1,
        Busy = 2,
        Unavailable = 4,
        Ringing = 8,
        InUseAndRinging = 9,
        Hold = 16,
        InUseAndHold = 17
    };
    Q_ENUM(Enum)
};

} // namespace zov
