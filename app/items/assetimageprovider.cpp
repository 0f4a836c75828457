#include "items/assetimageprovider.h"

#include <QFileInfo>
#include <QImageReader>

namespace zov {

assetImageProvider::assetImageProvider(QString folder)
    : QQuickImageProvider(QQuickImageProvider::Image)
    , m_folder(std::move(folder))
{}

QImage assetImageProvider::read(const QString &path, const QSize &requestedSize)
{
    const QFileInfo file(path);
    if (!file.exists())
        return {};
    QImageReader reader(path, file.suffix().toLower().toLatin1());
    reader.setAutoDetectImageFormat(false);
    if (requestedSize.isValid())
        reader.setScaledSize(reader.size().scaled(requestedSize, Qt::KeepAspectRatio));
    return reader.read();
}

QImage assetImageProvider::requestImage(const QString &id, QSize *size, const QSize &requestedSize)
{
    const QImage image = read(m_folder + QLatin1Char('/') + id, requestedSize);
    if (size)
        *size = image.size();
    return image;
}

} // namespace zov
