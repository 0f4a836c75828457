/*
 * Reads a presence-profile calendar's origin and its id; update only emits dataChanged again.
 */
#include "calendar.h"

namespace zov {

bool calendar::parseFromJSON(const QJsonObject &json)
{
    readString(json, u"origin", m_origin);
    {
        const QSignalBlocker quiet(this);
        // The id change is silenced, so a single dataChanged follows.
        readId(json, u"pbx_calendar_id");
    }
    emit dataChanged();
    return true;
}

bool calendar::update(const QSharedPointer<zov::listItem> &)
{
    emit dataChanged();
    return true;
}

} // namespace zov
