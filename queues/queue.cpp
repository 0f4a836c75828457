#include "queue.h"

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
    readId(json);
    readString(json, u"name", m_name);
    readString(json, u"extension", m_number);
    readBool(json, u"hidden", m_isHidden);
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
