#pragma once

#include "serveritem.h"

namespace zov {

// A message template the user can insert into chats and SMS.
class messageTemplate : public serverItem
{
    Q_OBJECT
};

} // namespace zov
