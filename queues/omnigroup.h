#pragma once

#include "serveritem.h"

namespace zov {

// A group of queues that shares web-chat work.
class omnigroup : public serverItem
{
    Q_OBJECT
};

} // namespace zov
