/*
 * Base item behaviour. Construction and destruction report to the item census, and setters store a
 * value and emit dataChanged only on a real change. The read* helpers copy a key's value from a
 * server object through the utility parsers only when the key is present. keepFromQml gives C++
 * ownership only to objects that no QML context created.
 */
#include "listitem.h"

#include "itemcensus.h"
#include "utility.h"

#include <QJSEngine>
#include <qqml.h>

namespace zov {

listItem::listItem(QObject *parent)
    : QObject(parent)
{
    itemCensus::born(this);
}

void listItem::keepFromQml(QObject *object)
{
    // What a QML component made stays QML's to destroy (a screen's own or a test's stand-in
    // items): marking it would make its maker's destroy() fail and leave it in the lists.
    if (qmlContext(object))
        return;
    QJSEngine::setObjectOwnership(object, QJSEngine::CppOwnership);
}

listItem::~listItem()
{
    itemCensus::died(this);
}

QString listItem::id() const
{
    return m_id;
}

QString listItem::displayText() const
{
    // The base class has no text; labelledItem returns its label.
    return {};
}

listItem *listItem::copy()
{
    // A null copy makes list::copyAt return null to QML.
    return nullptr;
}

void listItem::setId(const QString &id)
{
    // An unchanged value returns without a signal, so parsing the same reply twice does not
    // refresh rows.
    if (m_id == id)
        return;
    m_id = id;
    emit dataChanged();
}

void listItem::setEnabled(bool enabled)
{
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    emit dataChanged();
}

void listItem::setDisplayIconName(const QString &name)
{
    if (m_displayIconName == name)
        return;
    m_displayIconName = name;
    emit dataChanged();
}

void listItem::removeFromSourceModel()
{
    emit selfRemoveItem();
}

bool listItem::readId(const QJsonObject &json, QStringView key)
{
    if (!json.contains(key))
        return false;
    // Going through setId means a changed id emits dataChanged, which is how lists learn that
    // their index is stale.
    setId(utility::parseString(json.value(key)));
    return true;
}

bool listItem::readString(const QJsonObject &json, QStringView key, QString &target)
{
    if (!json.contains(key))
        return false;
    // Unlike readId, these readers emit nothing; parseFromJSON emits once after reading.
    target = utility::parseString(json.value(key));
    return true;
}

bool listItem::readBool(const QJsonObject &json, QStringView key, bool &target)
{
    if (!json.contains(key))
        return false;
    target = utility::parseBool(json.value(key));
    return true;
}

bool listItem::readInt(const QJsonObject &json, QStringView key, int &target)
{
    if (!json.contains(key))
        return false;
    target = utility::parseInt(json.value(key));
    return true;
}

bool listItem::readDouble(const QJsonObject &json, QStringView key, double &target)
{
    if (!json.contains(key))
        return false;
    target = utility::parseDouble(json.value(key));
    return true;
}

bool listItem::readDateTime(const QJsonObject &json, QStringView key, QDateTime &target)
{
    if (!json.contains(key))
        return false;
    target = utility::parseDateTime(json.value(key));
    return true;
}

} // namespace zov
