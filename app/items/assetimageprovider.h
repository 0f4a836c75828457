#pragma once

#include <QQuickImageProvider>

namespace zov {

/*
 * "image://asset/<path>": an image file of the assets folder, read in the format its suffix names.
 * An Image with a plain file address asks every image format plugin of the system about the file
 * on its first load, which loads them all (and their libraries) while the login screen comes up.
 *
 * Each image gets a texture of its own rather than a place in the window's shared texture atlas:
 * these are the few large brand images of the login screen, and the first image placed in the
 * atlas makes the atlas texture itself, as large as the window, which a software renderer clears
 * on the way to the first frame.
 */
class assetImageProvider : public QQuickImageProvider
{
public:
    explicit assetImageProvider(QString folder);

    QQuickTextureFactory *requestTexture(const QString &id, QSize *size,
                                         const QSize &requestedSize) override;

    // Reads `path` in the format its suffix names, scaled to `requestedSize` where given.
    static QImage read(const QString &path, const QSize &requestedSize = {});

private:
    QString m_folder;
};

} // namespace zov
