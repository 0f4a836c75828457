/*
 * Keeps one user picture and its cached PNG. Creating or parsing an active avatar either points
 * cacheUrl at a cache file that already decodes or starts a download. The download writes the file
 * and sets cacheUrl once the file decodes. The setters emit dataChanged only when the value
 * changes.
 */
#include "avatar.h"

#include "cachedimage.h"
#include "contactsenvironment.h"
#include "logger.h"
#include "logmodulename.h"
#include "serverrequest.h"

namespace zov {

QSharedPointer<avatar> avatar::create(const QString &id, const QString &pbxUserId)
{
    auto made = QSharedPointer<avatar>::create();
    made->init(id, pbxUserId);
    return made;
}

void avatar::init(const QString &id, const QString &pbxUserId)
{
    // With signals blocked, a fresh avatar emits nothing while its fields are set. The immediate
    // cacheUrl assignment in ensurePicture stays silent too.
    const QSignalBlocker quiet(this);
    setId(id);
    m_pbxUserId = pbxUserId;
    m_active = true;
    // This is the same derivation as parseFromJSON: pbx user "42" gives "42_user".
    m_userId = pbxUserId + QStringLiteral("_user");
    ensurePicture();
}

void avatar::setActive(bool active)
{
    if (assign(m_active, active))
        emit dataChanged();
}

void avatar::setUserId(const QString &userId)
{
    if (assign(m_userId, userId))
        emit dataChanged();
}

void avatar::setCacheUrl(const QString &url)
{
    if (assign(m_cacheUrl, url))
        emit dataChanged();
}

QString avatar::fileName() const
{
    if (id().isEmpty())
        return {};
    // pathFor rejects ids with slashes, "..", a leading dot or control characters. Those ids get
    // an empty path and never download.
    return cachedImage::pathFor(QStringLiteral("avatar_") + id() + QStringLiteral(".png"));
}

void avatar::ensurePicture()
{
    const QString path = fileName();
    if (path.isEmpty())
        return;
    // A cached file counts only when it decodes. A truncated or non-image file triggers a new
    // download over it.
    if (cachedImage::isImage(path))
        m_cacheUrl = cachedImage::urlOf(path);
    else
        downloadImageRequest();
}

void avatar::downloadImageRequest()
{
    restAPIManager *rest = contactsEnvironment::rest();
    // Without a REST manager or a usable file name nothing is requested, and cacheUrl stays as it
    // was.
    if (!rest || fileName().isEmpty())
        return;
    const QString path =
        QStringLiteral("/user/%1/avatar/%2/image/png")
            .arg(contactsEnvironment::segment(m_pbxUserId), contactsEnvironment::segment(id()));
    serverRequest::get(*rest, this, path, [this](const sessionAnswer &answer) {
        if (answer.failed())
            return;
        // The file name is computed again inside the callback, so an id changed meanwhile writes
        // under the new name.
        const QString file = fileName();
        if (!cachedImage::write(file, answer.body)) {
            logger::instance()->error(
                moduleName(this),
                QStringLiteral("downloading avatar failed. Couldn't open file in write mode"),
                QStringLiteral("fileName: ") + file);
        } else if (!cachedImage::isImage(file)) {
            logger::instance()->error(moduleName(this),
                                      QStringLiteral("downloading avatar failed. Image not valid"),
                                      QStringLiteral("fileName: ") + file);
        } else {
            m_cacheUrl = cachedImage::urlOf(file);
        }
        // Emitted on every answer that did not fail, even when the file could not be written or
        // decoded and cacheUrl did not change.
        emit dataChanged();
    });
}

bool avatar::parseFromJSON(const QJsonObject &json)
{
    {
        const QSignalBlocker quiet(this);
        // Only the id change is silenced; one dataChanged follows after every field is read.
        readId(json);
    }
    readString(json, u"pbx_user_id", m_pbxUserId);
    readBool(json, u"active", m_active);
    // Derived again from whatever pbx_user_id now holds, even when that key was absent from this
    // JSON.
    m_userId = m_pbxUserId + QStringLiteral("_user");
    // Inactive avatars never download their picture.
    if (m_active)
        ensurePicture();
    emit dataChanged();
    return true;
}

bool avatar::update(const QSharedPointer<zov::listItem> &other)
{
    const auto from = other.objectCast<avatar>();
    if (!from)
        return false;
    setDeprecated(from->deprecated());
    m_userId = from->m_userId;
    m_pbxUserId = from->m_pbxUserId;
    m_active = from->m_active;
    m_cacheUrl = from->m_cacheUrl;
    setId(from->id());
    emit dataChanged();
    return true;
}

} // namespace zov
