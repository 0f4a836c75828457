/*
 * Holds one remote party of a live call. The setters emit dataChanged only when a value really
 * changes. parseFromJSON reads the reported name and number and links a known contact, while
 * update copies a newer snapshot wholesale.
 */
#include "callcontact.h"

#include "contactsmodel.h"
#include "utility.h"

namespace zov {

void callContact::setContact(const QSharedPointer<zov::contact> &contact)
{
    if (m_contact == contact)
        return;
    m_contact = contact;
    emit dataChanged();
}

void callContact::setName(const QString &name)
{
    if (m_name == name)
        return;
    m_name = name;
    emit dataChanged();
}

void callContact::setNumber(const QString &number)
{
    if (m_number == number)
        return;
    m_number = number;
    emit dataChanged();
}

QString callContact::fullName() const
{
    return m_contact ? m_contact->fullName() : m_name;
}

bool callContact::parseFromJSON(const QJsonObject &json)
{
    readString(json, u"name", m_name);
    readString(json, u"number", m_number);
    // The service names a ring-back party only "ringback": the number tells them apart.
    if (m_name.compare(u"ringback", Qt::CaseInsensitive) == 0)
        m_name += QLatin1Char(' ') + m_number;

    QString linkId;
    if (json.contains(u"pbx_contact_id"))
        linkId = utility::parseString(json.value(u"pbx_contact_id")) + QStringLiteral("_contact");
    // This is checked after the contact id so that a user id wins when both are present; a user id
    // of 42, for example, gives the lookup key "42_user".
    if (json.contains(u"pbx_user_id"))
        linkId = utility::parseString(json.value(u"pbx_user_id")) + QStringLiteral("_user");
    if (!linkId.isEmpty())
        m_contact = contactsModel::findContactById(linkId);
    else if (!m_number.isEmpty())
        m_contact = contactsModel::findContactByNumber(m_number);
    // This emits even when nothing changed, unlike the setters.
    emit dataChanged();
    return true;
}

bool callContact::update(const QSharedPointer<zov::listItem> &other)
{
    const auto newer = other.objectCast<callContact>();
    // Any other kind of item is refused with false and leaves this party unchanged.
    if (!newer)
        return false;
    setDeprecated(newer->deprecated());
    // The fields are assigned directly, so a single dataChanged follows instead of up to three.
    m_name = newer->m_name;
    m_number = newer->m_number;
    m_contact = newer->m_contact;
    emit dataChanged();
    return true;
}

} // namespace zov
