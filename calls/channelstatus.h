#pragma once

#include <QObject>

namespace zov {

// States of a call channel as the service reports them.
class ChannelStatus : public QObject
{
    Q_OBJECT

public:
    enum Enum {
        Down = 0,
        Rsrvd = 1,
        OffHook = 2,
        Dialing = 3,
        Ringing = 4,
        Ring = 5,
        Up = 6,
        Busy = 7,
        DialingOffhook = 8,
        Prering = 9,
        Unknown = 10
    };
    Q_ENUM(Enum)
};

} // namespace zov
