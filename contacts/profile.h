#pragma once

#include "listitem.h"

namespace zov {

// A presence profile of a company user.
class profile : public listItem
{
    Q_OBJECT
    Q_PROPERTY(QString userId READ userId NOTIFY dataChanged)

public:
    profile() = default;

    QString userId() const { return m_userId; }

    // Reads "id" and "user_id" when present.
    bool parseFromJSON(const QJsonObject &json) override;
    bool update(const QSharedPointer<zov::listItem> &other) override;

private:
    QString m_userId;
};

} // namespace zov
