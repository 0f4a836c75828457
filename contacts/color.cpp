/*
 * Builds colours from catalogue JSON, from a hex text, or as the shared default, and finds
 * catalogue colours by exact hex.
 */
#include "color.h"

#include "contactsenvironment.h"
#include "list.h"

namespace zov {

color::color(const QString &name, const QString &hex)
    : m_name(name)
    , m_hex(hex)
{}

QSharedPointer<color> color::createColor(const QString &hex)
{
    return QSharedPointer<color>::create(QStringLiteral("custom"), hex);
}

QSharedPointer<color> color::defaultColor()
{
    // Colours do not change once made: every schedule without a colour shares this one.
    static const QSharedPointer<color> shared =
        QSharedPointer<color>::create(QStringLiteral("default"), QStringLiteral("#990000"));
    return shared;
}

QSharedPointer<color> color::findByHex(const QString &hex)
{
    // When no catalogue is registered the result is null, the same as when nothing matches.
    const list *catalogue = contactsEnvironment::colors();
    if (!catalogue)
        return {};
    for (const auto &item : catalogue->items()) {
        const auto entry = item.objectCast<color>();
        // Items that are not colours are skipped. The comparison is exact, so "#990000" does not
        // match "#990000 ".
        if (entry && entry->m_hex == hex)
            return entry;
    }
    return {};
}

bool color::parseFromJSON(const QJsonObject &json)
{
    {
        const QSignalBlocker quiet(this);
        // The id change is silenced, so one dataChanged follows after name and hex are read.
        readId(json);
    }
    readString(json, u"name", m_name);
    readString(json, u"hex", m_hex);
    emit dataChanged();
    return true;
}

bool color::update(const QSharedPointer<zov::listItem> &)
{
    // Nothing is taken from the other colour; views are only told to refresh.
    emit dataChanged();
    return true;
}

} // namespace zov
