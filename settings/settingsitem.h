#pragma once

#include "listitem.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>

namespace zovPref {

// Base of every preference item that the settings files keep: a list item that also writes itself
// back to JSON. Readers take a key only when it is present, store without per-field signals and
// emit dataChanged once at the end. Preference items never merge a newer copy: update() does
// nothing.
class settingsItem : public zov::listItem
{
    Q_OBJECT

public:
    explicit settingsItem(QObject *parent = nullptr);

    bool update(const QSharedPointer<zov::listItem> &other) override;
    virtual QJsonObject toJSON() const = 0;

protected:
    // Assigns and emits dataChanged when the value changed (for items whose properties all
    // notify with dataChanged).
    template <typename T> void assignAndNotify(T &member, const T &value)
    {
        if (member == value)
            return;
        member = value;
        emit dataChanged();
    }

    // Assigns and emits the property's own change signal when the value changed.
    template <typename T, typename Item>
    void assign(T &member, const T &value, void (Item::*changed)())
    {
        if (member == value)
            return;
        member = value;
        emit(static_cast<Item *>(this)->*changed)();
    }

    // Sets the id without a signal of its own (readers emit dataChanged once at the end).
    void setIdQuietly(const QString &id);
    // Reads the id from "id" when present, without a signal of its own; the values are read
    // with the typed readers of listItem.
    void readId(const QJsonObject &json);

    // Appends every element of the array under key, percent-decoded.
    static void appendStrings(const QJsonObject &json, const QString &key, QStringList &list);

    // Percent-encoded text, as the settings files keep most strings.
    static QString escaped(const QString &text);
    static QJsonArray escaped(const QStringList &texts);
};

} // namespace zovPref
