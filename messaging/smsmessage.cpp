/*
 * Fills SMS messages and their destinations from the service's JSON. A newer copy is merged into a
 * kept message without losing dates that the newer copy lacks.
 */
#include "smsmessage.h"

#include <QJsonArray>

namespace zov {

void smsDestination::setDestination(const QString &value)
{
    // Only a changed number resets the id and announces a change, since the id is the number.
    if (!assign(m_destination, value))
        return;
    setId(value);
    emit dataChanged();
}

bool smsDestination::parseFromJSON(const QJsonObject &json)
{
    readString(json, u"destination", m_destination);
    setId(m_destination);
    emit dataChanged();
    // This always reports success.
    return true;
}

bool smsDestination::update(const QSharedPointer<zov::listItem> &)
{
    emit dataChanged();
    return true;
}

// clang-format off
void smsMessage::setAdded(const QDateTime &value) { if (assign(m_server.added, value)) emit dataChanged(); }
void smsMessage::setSender(const QString &value) { if (assign(m_server.sender, value)) emit dataChanged(); }
void smsMessage::setBody(const QString &value) { if (assign(m_server.body, value)) emit dataChanged(); }
// clang-format on

bool smsMessage::parseFromJSON(const QJsonObject &json)
{
    readId(json);
    readString(json, u"sender", m_server.sender);
    readString(json, u"body", m_server.body);
    readDateTime(json, u"added", m_server.added);
    readDateTime(json, u"confirmed", m_server.confirmed);
    for (const QJsonValue &value : json.value(u"destinations").toArray()) {
        auto destination = QSharedPointer<smsDestination>::create();
        destination->parseFromJSON(value.toObject());
        m_destinations.append(destination);
    }
    emit dataChanged();
    return true;
}

bool smsMessage::update(const QSharedPointer<zov::listItem> &other)
{
    // An item that is not a message is refused with false, and nothing changes.
    const auto newer = other.objectCast<smsMessage>();
    if (!newer)
        return false;
    setDeprecated(newer->deprecated());
    setId(newer->id());
    // A confirmation may come before the answer to the send: a copy that has no date yet does
    // not take the known one away.
    const QDateTime added = m_server.added;
    const QDateTime confirmed = m_server.confirmed;
    // Example: a kept copy with added at 10:00 and no confirmation, merged with a copy carrying
    // only confirmed at 10:01, ends with both dates.
    m_server = newer->m_server;
    if (!m_server.added.isValid())
        m_server.added = added;
    if (!m_server.confirmed.isValid())
        m_server.confirmed = confirmed;
    emit dataChanged();
    return true;
}

} // namespace zov
