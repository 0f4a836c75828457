#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QObject>
#include <QSharedPointer>
#include <QStringView>

namespace zov {

// Base of every item shown in a list. Items are shared through QSharedPointer and never deleted
// by hand; QML only borrows them (C++ ownership).
//
// QML deletes a parentless object that a method called from QML returns, unless the object is
// marked as owned by C++. Items are marked on their way out through such methods (lentToQml),
// not when made: the mark makes QML's per-object data, which the thousands of items that QML
// never calls for would carry for nothing. Model roles and properties hand objects out without
// giving QML ownership and need no mark.
class listItem : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString id READ id WRITE setId NOTIFY dataChanged)
    Q_PROPERTY(bool deprecated READ deprecated WRITE setDeprecated NOTIFY dataChanged)
    Q_PROPERTY(bool enabled READ enabled WRITE setEnabled NOTIFY dataChanged)
    Q_PROPERTY(QString displayText READ displayText NOTIFY dataChanged)
    Q_PROPERTY(
        QString displayIconName READ displayIconName WRITE setDisplayIconName NOTIFY dataChanged)

public:
    explicit listItem(QObject *parent = nullptr);
    ~listItem() override;

    virtual QString id() const;
    virtual QString displayText() const;
    // Reads the item's own keys from a server object.
    virtual bool parseFromJSON(const QJsonObject &json) = 0;
    // Takes over the data of a newer copy of the same item (same id).
    virtual bool update(const QSharedPointer<zov::listItem> &other) = 0;
    // A new, unshared copy for editing; null for classes that do not support copies.
    virtual listItem *copy();

    // Marks an object that a method callable from QML returns as owned by C++, so that QML's
    // garbage collector never deletes it; gives the object back.
    template <class T> static T *lentToQml(T *object)
    {
        if (object)
            keepFromQml(object);
        return object;
    }

    void setId(const QString &id);
    bool deprecated() const { return m_deprecated; }
    // Only a mark for list synchronisation: emits nothing.
    void setDeprecated(bool deprecated) { m_deprecated = deprecated; }
    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    QString displayIconName() const { return m_displayIconName; }
    void setDisplayIconName(const QString &name);

public slots:
    void removeFromSourceModel();

protected:
    // Typed readers of a server object for parseFromJSON. Each takes the key's value only when
    // the key is there, so an object that names some fields keeps the others, and reads it as
    // the utility's parse* helpers do: a mistyped value yields their fallback. True when the
    // key was there.
    bool readId(const QJsonObject &json, QStringView key = u"id");
    static bool readString(const QJsonObject &json, QStringView key, QString &target);
    static bool readBool(const QJsonObject &json, QStringView key, bool &target);
    static bool readInt(const QJsonObject &json, QStringView key, int &target);
    static bool readDouble(const QJsonObject &json, QStringView key, double &target);
    // An ISO 8601 date and time.
    static bool readDateTime(const QJsonObject &json, QStringView key, QDateTime &target);
    // For setters: stores the value and says whether it changed, so that a setter signals only
    // a real change.
    template <class T> static bool assign(T &field, const T &value)
    {
        if (field == value)
            return false;
        field = value;
        return true;
    }

signals:
    void dataChanged();
    // Asks the list that holds the item to drop it.
    void selfRemoveItem();

private:
    static void keepFromQml(QObject *object);

    QString m_id;
    QString m_displayIconName;
    bool m_deprecated = false;
    bool m_enabled = true;
};

} // namespace zov
