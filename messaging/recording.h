#pragma once

#include "serveritem.h"

namespace zov {

// One call recording.
class recording : public serverItem
{
    Q_OBJECT
};

} // namespace zov
