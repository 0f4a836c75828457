#pragma once

#include "serveritem.h"

namespace zov {

// A call flow control of the company.
class cfc : public serverItem
{
    Q_OBJECT
};

} // namespace zov
