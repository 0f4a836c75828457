#pragma once

#include "serveritem.h"

namespace zov {

// One voicemail.
class voicemail : public serverItem
{
    Q_OBJECT
};

} // namespace zov
