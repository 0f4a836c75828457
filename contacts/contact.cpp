#include "contact.h"

#include "utility.h"

#include <QJsonArray>

#include <algorithm>

namespace zov {

void contact::setIsUser(bool isUser)
{
    m_isUser = isUser;
    updateId();
}

QString contact::displayText() const
{
    return m_surname.isEmpty() ? m_name : m_name + QLatin1Char(' ') + m_surname;
}

bool contact::parseFromJSON(const QJsonObject &json)
{
    // The list id tells users from address-book contacts; the service's id is the base id.
    readString(json, u"id", m_baseId);
    readString(json, u"first_name", m_name);
    readString(json, u"last_name", m_surname);
    readString(json, u"extension", m_extension);
    if (json.contains(u"numbers")) {
        m_numbers.clear();
        for (const QJsonValue &number : json.value(u"numbers").toArray())
            m_numbers.append(utility::parseString(number));
    }
    readString(json, u"nextcall_callerid_pbx_did_id", m_nextCallCallerId);
    readString(json, u"force_callerid_pbx_did_id", m_forceCallerId);
    updateId();
    emit dataChanged();
    return true;
}

bool contact::containsNumber(const QString &number) const
{
    if (number.isEmpty())
        return false;
    const QString local = utility::trimCountryCode(number);
    const auto same = [&](const QString &own) {
        return !own.isEmpty() &&
               (own == number || own == local || utility::trimCountryCode(own) == local);
    };
    return same(m_extension) || std::any_of(m_numbers.begin(), m_numbers.end(), same);
}

void contact::setNextCallCallerId(const QString &id)
{
    if (m_nextCallCallerId == id)
        return;
    m_nextCallCallerId = id;
    emit dataChanged();
}

void contact::setForceCallerId(const QString &id)
{
    if (m_forceCallerId == id)
        return;
    m_forceCallerId = id;
    emit dataChanged();
}

bool contact::update(const QSharedPointer<zov::listItem> &other)
{
    const auto newer = other.objectCast<contact>();
    if (!newer)
        return false;
    m_name = newer->m_name;
    m_surname = newer->m_surname;
    m_extension = newer->m_extension;
    m_numbers = newer->m_numbers;
    emit dataChanged();
    return true;
}

void contact::updateId()
{
    setId(m_baseId + (m_isUser ? QStringLiteral("_user") : QStringLiteral("_contact")));
}

} // namespace zov
