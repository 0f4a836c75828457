/*
 * Setters, JSON reading and merging for a message template. Every change is reported through the
 * single dataChanged signal that all three properties notify.
 */
#include "messagetemplate.h"

namespace zov {

// clang-format off
void messageTemplate::setName(const QString &value) { if (assign(m_server.name, value)) emit dataChanged(); }
void messageTemplate::setText(const QString &value) { if (assign(m_server.text, value)) emit dataChanged(); }
void messageTemplate::setType(const QString &value) { if (assign(m_server.type, value)) emit dataChanged(); }
// clang-format on

bool messageTemplate::parseFromJSON(const QJsonObject &json)
{
    readId(json);
    readString(json, u"name", m_server.name);
    readString(json, u"text", m_server.text);
    readString(json, u"type", m_server.type);
    // Emitted even when no field changed.
    emit dataChanged();
    return true;
}

bool messageTemplate::update(const QSharedPointer<zov::listItem> &other)
{
    const auto newer = other.objectCast<messageTemplate>();
    // An item that is not a template is refused and changes nothing.
    if (!newer)
        return false;
    setId(newer->id());
    // Copies all three fields at once, so only one dataChanged is emitted instead of one per
    // setter.
    m_server = newer->m_server;
    emit dataChanged();
    return true;
}

} // namespace zov
