#include "autom.h"

namespace zovPref {

int autom::s_lastId = 0;

autom::autom()
    : triggerItem(false)
{
    setIdQuietly(QString::number(++s_lastId));
}

bool autom::parseFromJSON(const QJsonObject &json)
{
    readId(json);
    bool numeric = false;
    const int storedId = id().toInt(&numeric);
    if (numeric && storedId > s_lastId)
        s_lastId = storedId;

    readTriggers(json);
    readString(json, QStringLiteral("clipboardContentTemplate"), m_clipboardContentTemplate);
    readString(json, QStringLiteral("name"), m_name);
    readInt(json, QStringLiteral("actionType"), m_actionType);
    readString(json, QStringLiteral("actionTarget"), m_actionTarget);
    readString(json, QStringLiteral("actionTargetArgs"), m_actionTargetArgs);
    emit dataChanged();
    return true;
}

QJsonObject autom::toJSON() const
{
    QJsonObject json{
        {QStringLiteral("id"), escaped(id())},
        {QStringLiteral("clipboardContentTemplate"), escaped(m_clipboardContentTemplate)},
        {QStringLiteral("name"), escaped(m_name)},
        {QStringLiteral("actionType"), m_actionType},
        {QStringLiteral("actionTarget"), escaped(m_actionTarget)},
        {QStringLiteral("actionTargetArgs"), escaped(m_actionTargetArgs)}};
    writeTriggers(json);
    return json;
}

bool autom::update(const QSharedPointer<zov::listItem> &other)
{
    const auto source = other.objectCast<autom>();
    if (!source)
        return false;
    setIdQuietly(source->id());
    setDeprecated(source->deprecated());
    copyTriggers(*source);
    m_name = source->m_name;
    m_actionType = source->m_actionType;
    m_actionTarget = source->m_actionTarget;
    m_actionTargetArgs = source->m_actionTargetArgs;
    m_clipboardContentTemplate = source->m_clipboardContentTemplate;
    emit dataChanged();
    return true;
}

} // namespace zovPref
