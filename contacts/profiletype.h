#pragma once

#include <QObject>

namespace zov {

// How a presence profile came to be active.
class ProfileType : public QObject
{
    Q_OBJECT

public:
    enum Enum { Unknown = -1, Default = 0, Forced = 1, Scheduled = 2 };
    Q_ENUM(Enum)
};

} // namespace zov
