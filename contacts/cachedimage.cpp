/*
 * Maps file names from the service into the cache folder, tells whether cached files decode as
 * images and writes downloaded bytes. A process-wide set remembers paths that already decoded, so
 * each file is decoded once until write() replaces it.
 */
#include "cachedimage.h"

#include "utility.h"

#include <QFile>
#include <QImageReader>
#include <QSet>

namespace zov::cachedImage {

QString pathFor(const QString &fileName)
{
    if (fileName.isEmpty() || fileName.startsWith(QLatin1Char('.')) ||
        fileName.contains(QLatin1Char('/')) || fileName.contains(QLatin1Char('\\')) ||
        fileName.contains(QLatin1String("..")))
        return {};
    // Control characters such as a newline or NUL are refused as well.
    for (const QChar c : fileName) {
        if (c.category() == QChar::Other_Control)
            return {};
    }
    return utility::cacheDir() + QLatin1Char('/') + fileName;
}

namespace {
// Files found to be pictures: most contacts and schedules share a few icons, which are then
// decoded once. Only write() replaces a file here.
QSet<QString> &knownPictures()
{
    static QSet<QString> known;
    return known;
}
} // namespace

bool isImage(const QString &path)
{
    if (path.isEmpty())
        return false;
    // Existence is still checked, so a deleted file is not reported as an image even while it is
    // remembered.
    if (knownPictures().contains(path) && QFile::exists(path))
        return true;
    if (!QFile::exists(path))
        return false;
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    // The whole image is decoded, not just its header, so a partially downloaded file fails here.
    if (reader.read().isNull())
        return false;
    knownPictures().insert(path);
    return true;
}

QString urlOf(const QString &path)
{
    return QStringLiteral("file:///") + path;
}

bool write(const QString &path, const QByteArray &bytes)
{
    // The path is forgotten first, so a later isImage decodes the new bytes, even when opening the
    // file fails.
    knownPictures().remove(path);
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    file.write(bytes);
    file.close();
    return true;
}

} // namespace zov::cachedImage
