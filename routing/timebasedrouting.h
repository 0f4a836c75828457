#pragma once

#include "serveritem.h"

namespace zov {

// A time-based routing with its opening hours.
class timeBasedRouting : public serverItem
{
    Q_OBJECT
};

} // namespace zov
