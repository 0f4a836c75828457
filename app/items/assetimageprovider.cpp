/*
 * Serves image files of one folder to Qt Quick as textures. requestTexture joins the id to the
 * folder, and read decodes the file in the format its suffix names, scaled to the request. Each
 * decoded image is wrapped in an ownTexture, which makes the window build a texture from that
 * image alone.
 */
#include "items/assetimageprovider.h"

#include <QFileInfo>
#include <QImageReader>
#include <QQuickWindow>

namespace zov {

namespace {

class ownTexture : public QQuickTextureFactory
{
public:
    explicit ownTexture(QImage image)
        : m_image(std::move(image))
    {}

    QSGTexture *createTexture(QQuickWindow *window) const override
    {
        // Images without an alpha channel are marked opaque so that they need no blending; images
        // with alpha keep the default options.
        return window->createTextureFromImage(m_image, m_image.hasAlphaChannel()
                                                           ? QQuickWindow::CreateTextureOptions()
                                                           : QQuickWindow::TextureIsOpaque);
    }
    QSize textureSize() const override { return m_image.size(); }
    int textureByteCount() const override { return int(m_image.sizeInBytes()); }
    QImage image() const override { return m_image; }

private:
    QImage m_image;
};

} // namespace

assetImageProvider::assetImageProvider(QString folder)
    : QQuickImageProvider(QQuickImageProvider::Texture)
    , m_folder(std::move(folder))
{}

QImage assetImageProvider::read(const QString &path, const QSize &requestedSize)
{
    const QFileInfo file(path);
    if (!file.exists())
        return {};
    QImageReader reader(path, file.suffix().toLower().toLatin1());
    // Keeps the reader to the suffix's format rather than probing the file's contents.
    reader.setAutoDetectImageFormat(false);
    if (requestedSize.isValid())
        reader.setScaledSize(reader.size().scaled(requestedSize, Qt::KeepAspectRatio));
    return reader.read();
}

QQuickTextureFactory *assetImageProvider::requestTexture(const QString &id, QSize *size,
                                                         const QSize &requestedSize)
{
    QImage image = read(m_folder + QLatin1Char('/') + id, requestedSize);
    if (size)
        *size = image.size();
    // A missing or unreadable file gives a null image, which is reported as no texture with an
    // empty size.
    return image.isNull() ? nullptr : new ownTexture(std::move(image));
}

} // namespace zov
