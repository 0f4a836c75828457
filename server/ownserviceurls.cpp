#include "ownserviceurls.h"

#include <QMutex>
#include <QMutexLocker>
#include <QSet>

namespace zov::ownServiceUrls {

namespace {
// Read from the engines' network threads.
QMutex lock;
QSet<QUrl> urls;
// Pictures of the service are few; a set that keeps growing all the same starts again, and the
// pictures already shown stay in the engines' caches.
constexpr qsizetype limit = 2000;

QUrl normalised(const QUrl &url)
{
    return url.adjusted(QUrl::NormalizePathSegments);
}
} // namespace

QUrl add(const QUrl &base, const QString &path)
{
    const QUrl url(base.toString(QUrl::StripTrailingSlash) + path);
    const QMutexLocker locker(&lock);
    if (urls.size() >= limit)
        urls.clear();
    urls.insert(normalised(url));
    return url;
}

bool contains(const QUrl &url)
{
    const QMutexLocker locker(&lock);
    return urls.contains(normalised(url));
}

} // namespace zov::ownServiceUrls
