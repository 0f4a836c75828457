#pragma once

#include "list.h"
#include "listitem.h"

#include <QVariantList>

// An item of the stand-in registry's lists (QML StandInItem): a label, the calls that outgoing
// numbers receive, and the type, data and confirmation of a pending action.
class standInItem : public zov::listItem
{
    Q_OBJECT
    Q_PROPERTY(QString label MEMBER m_label NOTIFY dataChanged)
    // The name of a language of the stand-in's language list.
    Q_PROPERTY(QString name MEMBER m_label NOTIFY dataChanged)
    Q_PROPERTY(QVariantList activations MEMBER m_activations NOTIFY dataChanged)
    Q_PROPERTY(QVariantList nextCalls MEMBER m_nextCalls NOTIFY dataChanged)
    Q_PROPERTY(QString type MEMBER m_type NOTIFY dataChanged)
    Q_PROPERTY(QString data MEMBER m_data NOTIFY dataChanged)
    Q_PROPERTY(bool confirmed MEMBER m_confirmed NOTIFY dataChanged)

public:
    using zov::listItem::listItem;

    bool parseFromJSON(const QJsonObject &) override { return true; }
    bool update(const QSharedPointer<zov::listItem> &) override { return true; }

public slots:
    void activate(bool yes);
    void nextCall(bool yes);
    void confirm();

private:
    QString m_label;
    QVariantList m_activations;
    QVariantList m_nextCalls;
    QString m_type;
    QString m_data;
    bool m_confirmed = false;
};

// A list of the stand-in registry (QML StandInList) that holds items made in QML, which keep
// their own lifetime.
class standInList : public zov::list
{
    Q_OBJECT

public:
    Q_INVOKABLE void add(zov::listItem *item);
    Q_INVOKABLE void clearItems() { clear(); }
};
