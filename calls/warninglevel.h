#pragma once

#include <QObject>

namespace zov {

// How urgent a warning shown beside a call is.
class WarningLevel : public QObject
{
    Q_OBJECT

public:
    enum Enum { None = 0, Notice = 1, Warning = 2, Critical = 3 };
    Q_ENUM(Enum)
};

} // namespace zov
