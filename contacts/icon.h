#pragma once

#include "serveritem.h"

namespace zov {

// An icon of the company's icon catalogue.
class icon : public serverItem
{
    Q_OBJECT
};

} // namespace zov
