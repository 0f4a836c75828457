#pragma once

#include "serveritem.h"

namespace zov {

// One SMS conversation entry.
class smsMessage : public serverItem
{
    Q_OBJECT
};

} // namespace zov
