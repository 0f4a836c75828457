#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <initializer_list>

namespace zov {

class restAPIManager;

// Fetching a sound's audio into the cache folder, shared by the sounds of the call flow
// controls, the company's sound files and the text-to-speech preview.
namespace soundDownload {

// The cache file for a sound: the folder, `prefix`, the service's id and `suffix`. The id is
// percent-escaped, so it can neither add a folder nor climb out of the cache folder.
QString cacheFile(const QString &prefix, const QString &id, const QString &suffix);

// A server id as one path segment of a request: escaped, so it stays one segment. "." and ".."
// would name the folder itself or its parent, which no id may: they give an empty text, and
// such a request is not sent.
QString pathSegment(const QString &id);
// `segments` joined as "/a/b/c", each escaped, or empty when one of them is empty or cannot
// be a segment (see pathSegment).
QString path(std::initializer_list<QString> segments);

// GETs `path` (nothing when it is empty) and writes the body to `fileName` in one step (the old
// file stays until the new one is complete). `done` gets true when the file was written, false
// after a failed request or a file that could not be written, which is logged under the context's
// module name.
void fetch(restAPIManager &rest, QObject *context, const QString &path, const QString &fileName,
           std::function<void(bool written)> done);

} // namespace soundDownload
} // namespace zov
