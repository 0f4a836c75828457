#pragma once

#include "serveritem.h"

namespace zov {

// A sound file of the company.
class soundFile : public serverItem
{
    Q_OBJECT
};

} // namespace zov
