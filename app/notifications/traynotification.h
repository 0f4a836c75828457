#pragma once

#include "listitem.h"

#include <QSharedPointer>
#include <QString>

namespace zov {

// An item of the model registry's trayNotifications list: a notification of one kind about one
// content item, known by the kind followed by that item's id. The notification windows work from
// the application's requests instead, so the list stays empty.
class trayNotification : public listItem
{
    Q_OBJECT
    Q_PROPERTY(QString type READ type CONSTANT)
    Q_PROPERTY(zov::listItem *contentItem READ contentItem CONSTANT)

public:
    trayNotification(const QString &type, const QSharedPointer<zov::listItem> &contentItem);

    QString type() const { return m_type; }
    zov::listItem *contentItem() const { return m_contentItem.data(); }

    bool parseFromJSON(const QJsonObject &json) override;
    bool update(const QSharedPointer<zov::listItem> &other) override;

private:
    QString m_type;
    QSharedPointer<zov::listItem> m_contentItem;
};

} // namespace zov
