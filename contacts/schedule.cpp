#include "schedule.h"

namespace zov {

QString schedule::displayName() const
{
    return m_name.compare(QLatin1String("Closed"), Qt::CaseInsensitive) == 0 ? tr("Closed")
                                                                             : m_name;
}

void schedule::setEditable(bool value)
{
    if (assign(m_editable, value))
        emit editableChanged();
}

bool schedule::parseFromJSON(const QJsonObject &json)
{
    readId(json);
    readString(json, u"name", m_name);
    readDateTime(json, u"start", m_start);
    readDateTime(json, u"end", m_end);
    emit dataChanged();
    return true;
}

bool schedule::update(const QSharedPointer<zov::listItem> &other)
{
    const auto newer = other.objectCast<schedule>();
    if (!newer)
        return false;
    m_name = newer->m_name;
    m_start = newer->m_start;
    m_end = newer->m_end;
    emit dataChanged();
    return true;
}

} // namespace zov
