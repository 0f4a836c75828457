#pragma once

#include "listitem.h"

namespace zov {

// A profile or schedule icon of the company's icon catalogue. Its picture is kept in the cache
// folder under its file name and downloaded once; `cacheUrl` names the cached file.
class icon : public listItem
{
    Q_OBJECT
    Q_PROPERTY(QString fileName READ fileName CONSTANT)
    Q_PROPERTY(QString type READ type CONSTANT)
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(QString url READ url CONSTANT)
    Q_PROPERTY(QString cacheUrl READ cacheUrl NOTIFY cacheUrlChanged)

public:
    icon() = default;

    QString fileName() const { return m_fileName; }
    QString name() const { return m_name; }
    QString type() const { return m_type; }
    // The picture's path under the API base, e.g. "/resources/icon/online.svg".
    QString url() const { return m_url; }
    // "file:///" and the cached file's path; empty until the picture is on disk.
    QString cacheUrl() const { return m_cacheUrl; }

    // The "Online" icon that a schedule without an icon of its own shows.
    static QSharedPointer<icon> defaultIcon();

    // Reads "id", "filename" (each ".png" read as ".svg"), "name", "type" and "url"; takes the
    // cached picture or downloads it.
    bool parseFromJSON(const QJsonObject &json) override;
    // The catalogue is replaced as a whole: nothing to take over.
    bool update(const QSharedPointer<zov::listItem> &other) override;

public slots:
    // Downloads the picture into the cache; `cacheUrlChanged` follows when the answer is in.
    void downloadImageRequest();

signals:
    void cacheUrlChanged();

private:
    QString cachePath() const;

    QString m_fileName;
    QString m_name;
    QString m_type;
    QString m_url;
    QString m_cacheUrl;
};

} // namespace zov
