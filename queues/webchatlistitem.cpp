/*
 * Setters of the web-chat list items and of the visitor's input fields. Each setter stores the
 * value and signals only when assign reports a change, so writing the same value twice emits
 * nothing. The item setters run the subclass hook between storing and signalling.
 * webchatSessionData fills its fields from the service's JSON and derives its id from state and
 * key.
 */
#include "webchatlistitem.h"

#include "utility.h"

namespace zov {

void webchatListItem::setCreatedWhen(const QDateTime &value)
{
    if (!assign(m_createdWhen, value))
        return;
    onCreatedWhenChanged();
    emit dataChanged();
}

void webchatListItem::setEndedWhen(const QDateTime &value)
{
    if (!assign(m_endedWhen, value))
        return;
    // Set before the hook runs, so onEndedWhenChanged already sees isEnded matching the time. An
    // invalid time, as from a cleared end, makes isEnded false.
    setIsEnded(value.isValid());
    onEndedWhenChanged();
    emit dataChanged();
}

void webchatListItem::setIsEnded(bool value)
{
    if (assign(m_isEnded, value))
        emit dataChanged();
}

void webchatListItem::setEndedReasonText(const QString &value)
{
    if (assign(m_endedReasonText, value))
        emit dataChanged();
}

void webchatListItem::setEndedBy(const QString &value)
{
    if (assign(m_endedBy, value))
        emit dataChanged();
}

void webchatListItem::setIsSelected(bool value)
{
    if (!assign(m_isSelected, value))
        return;
    onIsSelectedChanged(value);
    emit isSelectedChanged();
}

void webchatListItem::setIsExpanded(bool value)
{
    if (!assign(m_isExpanded, value))
        return;
    onIsExpandedChanged(value);
    emit isExpandedChanged();
}

void webchatListItem::setIsLoading(bool value)
{
    if (!assign(m_isLoading, value))
        return;
    onIsLoadingChanged(value);
    emit isLoadingChanged();
}

void webchatListItem::setIsUnloaded(bool value)
{
    if (assign(m_isUnloaded, value))
        emit isUnloadedChanged();
}

void webchatSessionData::setState(const QString &value)
{
    if (assign(m_state, value))
        emit dataChanged();
}

void webchatSessionData::setKey(const QString &value)
{
    if (assign(m_key, value))
        emit dataChanged();
}

void webchatSessionData::setValue(const QString &value)
{
    if (assign(m_value, value))
        emit dataChanged();
}

void webchatSessionData::setType(const QString &value)
{
    if (assign(m_type, value))
        emit dataChanged();
}

void webchatSessionData::init(const QString &state, const QString &key, const QString &value,
                              const QString &type)
{
    m_state = state;
    m_key = key;
    m_value = value;
    m_type = type;
}

bool webchatSessionData::parseFromJSON(const QJsonObject &json)
{
    // Missing keys fall back to the given defaults, so a record with no session_state counts as
    // the pre-chat form.
    m_state = utility::parseStringOrDefault(json, QStringLiteral("session_state"),
                                            QStringLiteral("start"));
    m_key = utility::parseStringOrDefault(json, QStringLiteral("input_key"), QString());
    m_value =
        utility::parseStringOrDefault(json, QStringLiteral("input_value"), QString()).trimmed();
    m_type = utility::parseStringOrDefault(json, QStringLiteral("input_type"),
                                           QStringLiteral("string"));
    // For example, state "start" and key "email" give the id "start|email". A record without
    // input_key keeps whatever id it had.
    if (!m_state.isEmpty() && !m_key.isEmpty())
        setId(m_state + u'|' + m_key);
    emit dataChanged();
    return true;
}

// Takes nothing from the other item; it only signals, so views reread the fields this item already
// holds.
bool webchatSessionData::update(const QSharedPointer<zov::listItem> &)
{
    emit dataChanged();
    return true;
}

} // namespace zov
