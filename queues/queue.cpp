#include "queue.h"

#include "utility.h"

namespace zov {

void queue::setLoggedIn(bool loggedIn)
{
    if (m_loggedIn == loggedIn)
        return;
    m_loggedIn = loggedIn;
    emit dataChanged();
}

bool queue::containsText(const QString &text) const
{
    return m_name.contains(text, Qt::CaseInsensitive) || m_number.contains(text);
}

bool queue::parseFromJSON(const QJsonObject &json)
{
    if (json.contains(u"id"))
        setId(utility::parseString(json.value(u"id")));
    if (json.contains(u"name"))
        m_name = utility::parseString(json.value(u"name"));
    if (json.contains(u"extension"))
        m_number = utility::parseString(json.value(u"extension"));
    if (json.contains(u"hidden"))
        m_isHidden = utility::parseBool(json.value(u"hidden"));
    emit dataChanged();
    return true;
}

bool queue::update(const QSharedPointer<zov::listItem> &other)
{
    const auto newer = other.objectCast<queue>();
    if (!newer)
        return false;
    m_name = newer->m_name;
    m_number = newer->m_number;
    m_isHidden = newer->m_isHidden;
    emit dataChanged();
    return true;
}

} // namespace zov
