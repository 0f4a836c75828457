/*
 * Holds an action's type and data and keeps the inherited id equal to their concatenation: type
 * "call" with data "123" gives the id "call123". Each setter ignores an unchanged value; otherwise
 * it rebuilds the id and emits dataChanged.
 */
#include "pendingcmdlaction.h"

#include "utility.h"

namespace zov {

pendingCmdlAction::pendingCmdlAction(const QString &type, const QString &data)
    : m_type(type)
    , m_data(data)
{
    updateId();
}

void pendingCmdlAction::setType(const QString &type)
{
    if (m_type == type)
        return;
    m_type = type;
    updateId();
    emit dataChanged();
}

void pendingCmdlAction::setData(const QString &data)
{
    if (m_data == data)
        return;
    m_data = data;
    updateId();
    emit dataChanged();
}

void pendingCmdlAction::confirm()
{
    // Confirmation only goes one way: no method here clears it.
    if (m_confirmed)
        return;
    m_confirmed = true;
    emit dataChanged();
}

bool pendingCmdlAction::parseFromJSON(const QJsonObject &json)
{
    readString(json, u"type", m_type);
    // Both fields are read before the id is rebuilt once, and the result is true whatever was
    // read.
    readString(json, u"data", m_data);
    updateId();
    emit dataChanged();
    return true;
}

bool pendingCmdlAction::update(const QSharedPointer<zov::listItem> &)
{
    return true;
}

QJsonObject pendingCmdlAction::toJSON() const
{
    return {{QStringLiteral("type"), m_type},
            {QStringLiteral("data"), QString::fromLatin1(utility::escape(m_data))}};
}

void pendingCmdlAction::updateId()
{
    setId(m_type + m_data);
}

} // namespace zov
