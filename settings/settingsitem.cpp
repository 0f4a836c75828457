/*
 * Shared helpers of the preference items: quiet id assignment and the percent-encoding conversions
 * between strings and the JSON values the settings files hold.
 */
#include "settingsitem.h"

#include "utility.h"

#include <QSignalBlocker>

namespace zovPref {

settingsItem::settingsItem(QObject *parent)
    : zov::listItem(parent)
{}

bool settingsItem::update(const QSharedPointer<zov::listItem> &)
{
    return true;
}

void settingsItem::setIdQuietly(const QString &id)
{
    // QSignalBlocker mutes all signals of this object until the scope ends, then restores the
    // earlier blocked state.
    const QSignalBlocker quiet(this);
    setId(id);
}

void settingsItem::readId(const QJsonObject &json)
{
    const QSignalBlocker quiet(this);
    listItem::readId(json);
}

void settingsItem::appendStrings(const QJsonObject &json, const QString &key, QStringList &list)
{
    // A missing key or a non-array value gives an empty array, so nothing is appended; entries
    // already in the list are kept.
    const QJsonArray array = json.value(key).toArray();
    for (const QJsonValue &value : array)
        list.append(zov::utility::parseString(value));
}

QString settingsItem::escaped(const QString &text)
{
    return QString::fromLatin1(zov::utility::escape(text));
}

QJsonArray settingsItem::escaped(const QStringList &texts)
{
    QJsonArray array;
    for (const QString &text : texts)
        array.append(escaped(text));
    return array;
}

} // namespace zovPref
