#include "field.h"

#include "utility.h"

namespace zov {

void field::setValue(const QString &value)
{
    if (assign(m_value, value))
        emit dataChanged();
}

void field::setType(const QString &type)
{
    if (assign(m_type, type))
        emit dataChanged();
}

void field::setLabel(const QString &label)
{
    if (assign(m_label, label))
        emit dataChanged();
}

bool field::parseFromJSON(const QJsonObject &json)
{
    {
        const QSignalBlocker quiet(this);
        readId(json);
    }
    readString(json, u"field", m_value);
    readString(json, u"label", m_label);
    readString(json, u"type", m_type);
    if (json.contains(u"pbx_user_id"))
        m_contactId = utility::parseString(json.value(u"pbx_user_id")) + QStringLiteral("_user");
    else if (json.contains(u"pbx_contact_id"))
        m_contactId =
            utility::parseString(json.value(u"pbx_contact_id")) + QStringLiteral("_contact");
    emit dataChanged();
    return true;
}

bool field::update(const QSharedPointer<zov::listItem> &other)
{
    const auto from = other.objectCast<field>();
    if (!from)
        return false;
    setDeprecated(from->deprecated());
    {
        const QSignalBlocker quiet(this);
        setId(from->id());
    }
    m_value = from->m_value;
    m_label = from->m_label;
    m_type = from->m_type;
    m_contactId = from->m_contactId;
    emit dataChanged();
    return true;
}

} // namespace zov
