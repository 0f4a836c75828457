/*
 * Setters of a language item skip unchanged values and emit dataChanged otherwise; the name is
 * also written as the id.
 */
#include "language.h"

namespace zov {

void language::setName(const QString &name)
{
    if (m_name == name)
        return;
    m_name = name;
    setId(name);
    emit dataChanged();
}

void language::setPath(const QString &path)
{
    if (m_path == path)
        return;
    m_path = path;
    emit dataChanged();
}

// Nothing is read; any object succeeds, still emitting dataChanged.
bool language::parseFromJSON(const QJsonObject &)
{
    emit dataChanged();
    return true;
}

bool language::update(const QSharedPointer<zov::listItem> &)
{
    emit dataChanged();
    return true;
}

} // namespace zov
