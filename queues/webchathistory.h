#pragma once

#include "serveritem.h"

namespace zov {

// One finished web-chat session.
class webchatHistory : public serverItem
{
    Q_OBJECT
};

} // namespace zov
