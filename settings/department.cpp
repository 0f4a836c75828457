/*
 * Holds a department's display state and its JSON form. Every change of the visible flag goes
 * through updateIcon, so the icon name follows the flag.
 */
#include "department.h"

#include <QSignalBlocker>

namespace zovPref {

department::department()
{
    updateIcon();
}

void department::updateIcon()
{
    const QSignalBlocker quiet(this); // callers emit one dataChanged for flag and icon
    setDisplayIconName(m_visible ? QStringLiteral("visibility.svg")
                                 : QStringLiteral("visibility_off.svg"));
}

void department::setVisible(bool visible)
{
    if (visible == m_visible)
        return;
    m_visible = visible;
    updateIcon();
    emit dataChanged();
}

bool department::parseFromJSON(const QJsonObject &json)
{
    readId(json);
    readString(json, QStringLiteral("name"), m_name);
    readBool(json, QStringLiteral("visible"), m_visible);
    readBool(json, QStringLiteral("collapsed"), m_collapsed);
    // Reading may change the visible flag directly, so the icon is refreshed before the single
    // dataChanged.
    updateIcon();
    emit dataChanged();
    return true;
}

QJsonObject department::toJSON() const
{
    // The id and name are written escaped; the two flags go in as JSON booleans.
    return {{QStringLiteral("id"), escaped(id())},
            {QStringLiteral("name"), escaped(m_name)},
            {QStringLiteral("visible"), m_visible},
            {QStringLiteral("collapsed"), m_collapsed}};
}

} // namespace zovPref
