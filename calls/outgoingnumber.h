#pragma once

#include "labelleditem.h"

namespace zov {

// A number the user may show as caller id; the entry with id "0" stands for the profile's own.
class outgoingNumber : public labelledItem
{
    Q_OBJECT
};

} // namespace zov
