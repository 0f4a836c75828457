/*
 * Turns the service's field JSON into either plain fieldData or field objects, and keeps field
 * objects in step with later data. fromJSON and parseFromJSON read the same keys. sharedType swaps
 * a known type text for one static copy, and ownerOf builds the owner id from whichever pbx id key
 * is present. The setters emit dataChanged only when assign reports a change, while parseFromJSON
 * and update set every member first and then emit once.
 */
#include "field.h"

#include "utility.h"

namespace zov {

namespace {
// The types the service sends, as texts of the program itself: thousands of fields then share
// them instead of each carrying a copy.
QString sharedType(const QString &type)
{
    // Built once; returning the matching element hands out that element's shared text, e.g. "work"
    // gives the static "work", while an unknown type such as "fax" comes back as given.
    static const QString known[] = {
        QStringLiteral("mobile"), QStringLiteral("work"), QStringLiteral("home"),
        QStringLiteral("number"), QStringLiteral("email"), QStringLiteral("tag"),
        QStringLiteral("custom")};
    for (const QString &text : known) {
        if (text == type)
            return text;
    }
    return type;
}

// The user key wins when both are present: {"pbx_user_id": 12} gives "12_user", and no key at all
// gives an empty id.
QString ownerOf(const QJsonObject &json)
{
    if (json.contains(u"pbx_user_id"))
        return utility::parseString(json.value(u"pbx_user_id")) + QStringLiteral("_user");
    if (json.contains(u"pbx_contact_id"))
        return utility::parseString(json.value(u"pbx_contact_id")) + QStringLiteral("_contact");
    return {};
}
} // namespace

fieldData fieldData::fromJSON(const QJsonObject &json)
{
    fieldData read;
    read.id = utility::parseString(json.value(u"id"));
    read.value = utility::parseString(json.value(u"field"));
    read.label = utility::parseString(json.value(u"label"));
    read.type = sharedType(utility::parseString(json.value(u"type")));
    read.contactId = ownerOf(json);
    return read;
}

field::field(const fieldData &data)
    : m_value(data.value)
    , m_type(data.type)
    , m_label(data.label)
    , m_contactId(data.contactId)
{
    // The id is set with signals blocked, so building a field emits nothing.
    const QSignalBlocker quiet(this);
    setId(data.id);
}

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
        // Any signal from reading the id is held back; the single dataChanged at the end covers
        // it.
        const QSignalBlocker quiet(this);
        readId(json);
    }
    readString(json, u"field", m_value);
    readString(json, u"label", m_label);
    if (readString(json, u"type", m_type))
        m_type = sharedType(m_type);
    // Without either key the old owner stays, whereas fromJSON would leave it empty.
    if (json.contains(u"pbx_user_id") || json.contains(u"pbx_contact_id"))
        m_contactId = ownerOf(json);
    // Emits and returns true for any JSON, even one with none of the keys.
    emit dataChanged();
    return true;
}

bool field::update(const QSharedPointer<zov::listItem> &other)
{
    const auto from = other.objectCast<field>();
    // Any item that is not a field is refused and nothing changes.
    if (!from)
        return false;
    setDeprecated(from->deprecated());
    {
        const QSignalBlocker quiet(this);
        setId(from->id());
    }
    // Members are copied directly rather than through the setters, so listeners get one
    // dataChanged instead of up to four.
    m_value = from->m_value;
    m_label = from->m_label;
    m_type = from->m_type;
    m_contactId = from->m_contactId;
    emit dataChanged();
    return true;
}

} // namespace zov
