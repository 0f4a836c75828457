/*
 * A small list item used as a fixture by the list tests, carrying an id and a name. It reports a
 * data change only when update brings a different name, and it hands out a copy only when it was
 * built as copyable.
 */
#pragma once

#include "listitem.h"
#include "utility.h"

// A list item with a name, read from {"id": ..., "name": ...}; copies only when asked to.
class testItem : public zov::listItem
{
    Q_OBJECT

public:
    explicit testItem(const QString &id = {}, const QString &name = {}, bool copyable = false)
        : m_name(name)
        , m_copyable(copyable)
    {
        setId(id);
    }

    // The item made here is never copyable, so copy() on it returns nullptr.
    static QSharedPointer<zov::listItem> make(const QString &id, const QString &name = {})
    {
        return QSharedPointer<testItem>::create(id, name);
    }

    QString name() const { return m_name; }
    QString displayText() const override { return m_name; }

    bool parseFromJSON(const QJsonObject &json) override
    {
        setId(zov::utility::parseString(json.value("id")));
        m_name = zov::utility::parseString(json.value("name"));
        return true;
    }

    // staticCast takes other to be a testItem. dataChanged is emitted only when the name differs,
    // so an update with an equal name is silent.
    bool update(const QSharedPointer<zov::listItem> &other) override
    {
        const QString name = other.staticCast<testItem>()->m_name;
        if (name != m_name) {
            m_name = name;
            emit dataChanged();
        }
        return true;
    }

    // The caller owns the returned item. A nullptr means no copy is available.
    zov::listItem *copy() override
    {
        return m_copyable ? new testItem(id(), m_name, true) : nullptr;
    }

private:
    QString m_name;
    bool m_copyable;
};
