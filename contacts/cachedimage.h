#pragma once

#include <QString>

namespace zov::cachedImage {

// The cache folder's path for a file name that came from the service, or an empty text when the
// name could leave the folder or name a hidden file ("..", a slash, a backslash, a leading dot,
// control characters): such a name is never written or read.
QString pathFor(const QString &fileName);
// True when the file holds an image that Qt can decode (the format is detected, so an SVG
// saved under another ending still counts).
bool isImage(const QString &path);
// "file:///" followed by the path, as the screens take it.
QString urlOf(const QString &path);
// Writes the bytes to the path, replacing the file; false when it cannot be opened.
bool write(const QString &path, const QByteArray &bytes);

} // namespace zov::cachedImage
