#pragma once

#include <QObject>

namespace zov {

// Presence states of a contact's extension as the service reports them.
class ContactStatus : public QObject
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
