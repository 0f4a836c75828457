/*
 * Reads the icons of the company's catalogue from JSON and gets each picture into the disk cache.
 * parseFromJSON reads the fields, then checks the cache path: an unusable file name is logged, a
 * valid cached picture sets cacheUrl at once, and otherwise downloadImageRequest fetches it. The
 * download writes the answer body to the cache and sets cacheUrl only when the written file checks
 * out as an image.
 */
#include "icon.h"

#include "cachedimage.h"
#include "contactsenvironment.h"
#include "logger.h"
#include "logmodulename.h"
#include "networkrequest.h"
#include "restapimanager.h"
#include "serverrequest.h"

namespace zov {

// Each call builds a new instance through parseFromJSON, so this icon also goes through the cache
// check or download.
QSharedPointer<icon> icon::defaultIcon()
{
    auto fallback = QSharedPointer<icon>::create();
    fallback->parseFromJSON({{"filename", "online.png"},
                             {"id", "1"},
                             {"name", "Online"},
                             {"type", "profile"},
                             {"url", "/resources/icon/online.svg"}});
    return fallback;
}

QString icon::cachePath() const
{
    return cachedImage::pathFor(m_fileName);
}

bool icon::parseFromJSON(const QJsonObject &json)
{
    {
        const QSignalBlocker quiet(this);
        readId(json);
    }
    // Every ".png" in the name is replaced, e.g. "online.png" becomes "online.svg", to match the
    // ".svg" pictures the URLs point to.
    if (readString(json, u"filename", m_fileName))
        m_fileName.replace(QLatin1String(".png"), QLatin1String(".svg"));
    readString(json, u"name", m_name);
    readString(json, u"type", m_type);
    readString(json, u"url", m_url);

    const QString path = cachePath();
    // An empty path means cachedImage refused the name; the warning is skipped when there was no
    // name at all.
    if (path.isEmpty()) {
        if (!m_fileName.isEmpty())
            logger::instance()->warning(moduleName(this), QStringLiteral("unsafe icon file name"),
                                        QStringLiteral("fileName: ") + m_fileName);
    } else if (cachedImage::isImage(path)) {
        m_cacheUrl = cachedImage::urlOf(path);
    } else {
        downloadImageRequest();
    }
    emit dataChanged();
    return true;
}

// The other icon's data is ignored; only dataChanged is emitted.
bool icon::update(const QSharedPointer<zov::listItem> &)
{
    emit dataChanged();
    return true;
}

void icon::downloadImageRequest()
{
    restAPIManager *rest = contactsEnvironment::rest();
    // Without a REST client, a URL or a usable cache path nothing is requested, and cacheUrl stays
    // as it was.
    if (!rest || m_url.isEmpty() || cachePath().isEmpty())
        return;
    // The body is a picture, not JSON: the whole answer is taken. A failed request is logged by
    // the client and changes nothing here.
    serverRequest::get(*rest, this, m_url, [this](const sessionAnswer &answer) {
        if (answer.failed())
            return;
        // The path is worked out again when the answer arrives, from the file name current at that
        // time.
        const QString path = cachePath();
        if (!cachedImage::write(path, answer.body)) {
            logger::instance()->error(
                moduleName(this),
                QStringLiteral("downloading icon failed. Couldn't open file in write mode"),
                QStringLiteral("fileName: ") + m_fileName);
        } else if (!cachedImage::isImage(path)) {
            logger::instance()->error(moduleName(this),
                                      QStringLiteral("downloading icon failed. Image not valid"),
                                      QStringLiteral("fileName: ") + path);
        } else {
            m_cacheUrl = cachedImage::urlOf(path);
        }
        // Also emitted after a failed write or an invalid image, with cacheUrl unchanged.
        emit cacheUrlChanged();
    });
}

} // namespace zov
