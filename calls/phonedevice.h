#pragma once

#include "labelleditem.h"

namespace zov {

// One phone device (exchange account) of the user; its id is what automations store.
class phoneDevice : public labelledItem
{
    Q_OBJECT
};

} // namespace zov
