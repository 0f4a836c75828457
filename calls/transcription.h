#pragma once

#include "serveritem.h"

namespace zov {

// The transcript of one call.
class transcription : public serverItem
{
    Q_OBJECT
};

} // namespace zov
