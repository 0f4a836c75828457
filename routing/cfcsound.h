#pragma once

#include "listitem.h"

#include <QDateTime>
#include <QPointer>

namespace zov {

class restAPIManager;

// A sound that can be chosen as what a call flow control plays while on or off. Its WAV file is
// fetched into the cache folder on demand, for listening.
class cfcSound : public listItem
{
    Q_OBJECT
    Q_PROPERTY(QString name READ name NOTIFY dataChanged)
    Q_PROPERTY(QString description READ description NOTIFY dataChanged)
    Q_PROPERTY(QDateTime added READ added NOTIFY dataChanged)
    Q_PROPERTY(QDateTime updated READ updated NOTIFY dataChanged)
    // True while the WAV file is being fetched.
    Q_PROPERTY(bool locked READ locked NOTIFY dataChanged)

public:
    // `cfcId` is the control whose list holds the sound; `rest` carries the download.
    explicit cfcSound(const QString &cfcId, restAPIManager *rest = nullptr);

    QString cfcId() const { return m_cfcId; }
    QString name() const { return m_name; }
    QString description() const { return m_description; }
    QDateTime added() const { return m_added; }
    QDateTime updated() const { return m_updated; }
    bool locked() const { return m_locked; }
    void setName(const QString &value);
    void setAdded(const QDateTime &value);

    QString displayText() const override { return m_name; }
    bool parseFromJSON(const QJsonObject &json) override;
    // Takes nothing: a sound list is read anew, never merged.
    bool update(const QSharedPointer<zov::listItem> &other) override;

    // The cache file the WAV file goes to.
    QString cacheFileName() const;

public slots:
    // Fetches the WAV file, one download at a time; downloadFinished names the file once it is
    // written.
    void download();

signals:
    void downloadFinished(const QString &fileName);

private:
    QString m_cfcId;
    QPointer<restAPIManager> m_rest;
    QString m_name;
    QString m_description;
    QDateTime m_added;
    QDateTime m_updated;
    bool m_locked = false;
};

} // namespace zov
