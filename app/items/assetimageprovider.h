#pragma once

#include <QQuickImageProvider>

namespace zov {

// "image://asset/<path>": an image file of the assets folder, read in the format its suffix names.
// An Image with a plain file address asks every image format plugin of the system about the file
// on its first load, which loads them all (and their libraries) while the login screen comes up.
class assetImageProvider : public QQuickImageProvider
{
public:
    explicit assetImageProvider(QString folder);

    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;

    // Reads `path` in the format its suffix names, scaled to `requestedSize` where given.
    static QImage read(const QString &path, const QSize &requestedSize = {});

private:
    QString m_folder;
};

} // namespace zov
