#pragma once

#include "serveritem.h"

namespace zov {

// One finished call of a queue's history.
class queueHistory : public serverItem
{
    Q_OBJECT
};

} // namespace zov
