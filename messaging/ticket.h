#pragma once

#include <QObject>

namespace zov {

// States of a shared voicemail ticket.
class Ticket : public QObject
{
    Q_OBJECT

public:
    enum Enum { Added = 0, InProgress = 1, Closed = 2, Unknown = 3 };
    Q_ENUM(Enum)
};

} // namespace zov
