#pragma once

#include "listitem.h"

namespace zov {

// One calendar of a presence profile: schedules are created in and deleted from it by its id.
class calendar : public listItem
{
    Q_OBJECT

public:
    calendar() = default;

    // "api" for the calendar the service keeps itself.
    QString origin() const { return m_origin; }

    // Reads "pbx_calendar_id" (the id) and "origin" when present.
    bool parseFromJSON(const QJsonObject &json) override;
    bool update(const QSharedPointer<zov::listItem> &other) override;

private:
    QString m_origin;
};

} // namespace zov
