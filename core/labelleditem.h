#pragma once

#include "listitem.h"

namespace zov {

// A list item that so far knows its server id ("id") and the text it is shown with ("label").
class labelledItem : public listItem
{
    Q_OBJECT
    Q_PROPERTY(QString label READ label NOTIFY dataChanged)

public:
    labelledItem() = default;

    QString label() const { return m_label; }
    QString displayText() const override { return m_label; }

    bool parseFromJSON(const QJsonObject &json) override;
    bool update(const QSharedPointer<zov::listItem> &other) override;

private:
    QString m_label;
};

} // namespace zov
