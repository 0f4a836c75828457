/*
 * Builds cache file names and request paths from service ids, and downloads a path's body into a
 * file. path escapes each id and gives an empty text for any unusable segment. fetch treats that
 * empty path as a failure and calls done(false) at once, so callers can hand path's result
 * straight to fetch and get one outcome either way.
 */
#include "sounddownload.h"

#include "logger.h"
#include "logmodulename.h"
#include "serverrequest.h"
#include "utility.h"

#include <QSaveFile>

namespace zov::soundDownload {

QString cacheFile(const QString &prefix, const QString &id, const QString &suffix)
{
    // With prefix "sound", id "7" and suffix ".wav" this gives the cache folder followed by
    // "/sound7.wav".
    return utility::cacheDir() + QLatin1Char('/') + prefix +
           QString::fromLatin1(utility::escape(id)) + suffix;
}

QString pathSegment(const QString &id)
{
    if (id == QLatin1String(".") || id == QLatin1String(".."))
        return {};
    return QString::fromLatin1(utility::escape(id));
}

QString path(std::initializer_list<QString> segments)
{
    QString joined;
    for (const QString &segment : segments) {
        const QString part = pathSegment(segment);
        if (part.isEmpty())
            return {};
        joined += QLatin1Char('/') + part;
    }
    return joined;
}

void fetch(restAPIManager &rest, QObject *context, const QString &path, const QString &fileName,
           std::function<void(bool written)> done)
{
    // No request goes out, and done runs synchronously, before fetch returns.
    if (path.isEmpty()) {
        done(false);
        return;
    }
    serverRequest::send(
        rest, context, QNetworkAccessManager::GetOperation, path, {},
        serverRequest::answerHandler([context, fileName, done](const sessionAnswer &answer) {
            if (answer.failed()) {
                done(false);
                return;
            }
            QSaveFile file(fileName);
            // The steps are chained with &&, so a failed open or a short write skips commit;
            // QSaveFile then discards its temporary file and leaves the existing cache file
            // untouched.
            const bool written = file.open(QIODevice::WriteOnly) &&
                                 file.write(answer.body) == answer.body.size() && file.commit();
            if (!written)
                logger::instance()->error(moduleName(context),
                                          QStringLiteral("cannot write the sound to the cache"),
                                          fileName);
            done(written);
        }));
}

} // namespace zov::soundDownload
