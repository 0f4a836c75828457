#pragma once

#include "listitem.h"

namespace zov {

// A list item that so far knows only its server id ("id"). Items whose own fields nobody reads
// yet start from it.
class serverItem : public listItem
{
    Q_OBJECT

public:
    serverItem() = default;

    bool parseFromJSON(const QJsonObject &json) override;
    bool update(const QSharedPointer<zov::listItem> &) override { return true; }
};

} // namespace zov
