#pragma once

#include "serveritem.h"

namespace zov {

// One entry of a calendar or of a time-based routing.
class schedule : public serverItem
{
    Q_OBJECT
};

} // namespace zov
