#pragma once

#include "listitem.h"

namespace zov {

// One picture of a user. The active (selected) picture is downloaded once into the cache folder
// as "avatar_<id>.png" and shown from there through `cacheUrl`; inactive ones are not
// downloaded.
class avatar : public listItem
{
    Q_OBJECT
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY dataChanged)
    Q_PROPERTY(QString userId READ userId NOTIFY dataChanged)
    Q_PROPERTY(QString cacheUrl READ cacheUrl NOTIFY dataChanged)

public:
    avatar() = default;

    // A shared active avatar of that user, with its picture on the way.
    static QSharedPointer<avatar> create(const QString &id, const QString &pbxUserId);
    void init(const QString &id, const QString &pbxUserId);

    bool active() const { return m_active; }
    void setActive(bool active);
    // The owner's contact id ("<pbx user id>_user").
    QString userId() const { return m_userId; }
    void setUserId(const QString &userId);
    QString pbxUserId() const { return m_pbxUserId; }
    QString cacheUrl() const { return m_cacheUrl; }
    void setCacheUrl(const QString &url);
    // The cache file's path; empty when the id is no safe file name.
    QString fileName() const;

    // Reads "id", "pbx_user_id" and "active"; an active avatar makes sure of its picture.
    bool parseFromJSON(const QJsonObject &json) override;
    bool update(const QSharedPointer<zov::listItem> &other) override;

public slots:
    void downloadImageRequest();

private:
    void ensurePicture();

    bool m_active = false;
    QString m_userId;
    QString m_pbxUserId;
    QString m_cacheUrl;
};

} // namespace zov
