#pragma once

#include "serveritem.h"

namespace zov {

// One row of the user's call history.
class callHistory : public serverItem
{
    Q_OBJECT
};

} // namespace zov
