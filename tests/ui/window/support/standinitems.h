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
    // As a version of the updater: its branch and download.
    Q_PROPERTY(QString branch MEMBER m_branch NOTIFY dataChanged)
    Q_PROPERTY(bool downloading MEMBER m_downloading NOTIFY dataChanged)
    Q_PROPERTY(double downloadProgress MEMBER m_downloadProgress NOTIFY dataChanged)
    Q_PROPERTY(int downloads MEMBER m_downloads NOTIFY dataChanged)

public:
    using zov::listItem::listItem;

    bool parseFromJSON(const QJsonObject &) override { return true; }
    bool update(const QSharedPointer<zov::listItem> &) override { return true; }

public slots:
    void activate(bool yes);
    void nextCall(bool yes);
    void confirm();
    void download()
    {
        ++m_downloads;
        emit dataChanged();
    }

signals:
    void downloadingFinished(const QString &fileName, bool success);
    // As a call flow control: the service refused a switch or a sound choice.
    void changeFailed(const QString &message);

private:
    QString m_label;
    QVariantList m_activations;
    QVariantList m_nextCalls;
    QString m_type;
    QString m_data;
    bool m_confirmed = false;
    QString m_branch;
    bool m_downloading = false;
    double m_downloadProgress = 0;
    int m_downloads = 0;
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
