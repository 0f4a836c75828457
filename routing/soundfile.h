#pragma once

#include "listitem.h"

#include <QPointer>

namespace zov {

class restAPIManager;

// A sound file of the company, which call flow controls and opening-hours exceptions can play.
// Its WAV file is fetched into the cache folder on demand, for listening.
class soundFile : public listItem
{
    Q_OBJECT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY dataChanged)
    Q_PROPERTY(QString description READ description WRITE setDescription NOTIFY dataChanged)
    // True while the WAV file is being fetched.
    Q_PROPERTY(bool locked READ locked NOTIFY dataChanged)

public:
    // `rest` carries the download; without it nothing is fetched.
    explicit soundFile(restAPIManager *rest = nullptr);

    QString name() const { return m_name; }
    QString description() const { return m_description; }
    bool locked() const { return m_locked; }
    void setName(const QString &value);
    void setDescription(const QString &value);

    QString displayText() const override { return m_name; }
    bool parseFromJSON(const QJsonObject &json) override;
    // Takes nothing: the list is replaced on every load.
    bool update(const QSharedPointer<zov::listItem> &) override { return true; }

    // The cache file the WAV file goes to.
    QString cacheFileName() const;

public slots:
    // Fetches the WAV file, one download at a time; downloadFinished names the file once it is
    // written.
    void download();

signals:
    void downloadFinished(const QString &fileName);

private:
    QPointer<restAPIManager> m_rest;
    QString m_name;
    QString m_description;
    bool m_locked = false;
};

} // namespace zov
