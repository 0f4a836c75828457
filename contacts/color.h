#pragma once

#include "serveritem.h"

namespace zov {

// A colour of the company's colour catalogue.
class color : public serverItem
{
    Q_OBJECT
};

} // namespace zov
