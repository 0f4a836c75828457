#pragma once

#include "sessionrequests.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

namespace zov {

class restAPIManager;

/*
 * A WAV file sent to the service as a sound: one POST whose multipart/form-data body the
 * service's parser reads byte by byte as built here (a text part "name", then the file part
 * whose header line carries the name again and the description). The sound files and the call
 * flow controls upload this way.
 *
 * Only a RIFF/WAVE file of at most 128 MiB leaves: the body declares audio/wav, so anything
 * else would reach the exchange's routing as a broken sound. The three texts in the body are
 * percent-escaped, so none can close its quotes or add a header line. The boundary is a fixed
 * text; in the rare file that holds it, a suffix is added until it no longer occurs, so that
 * the file's bytes can never end the part early.
 */
namespace wavUpload {

inline constexpr qint64 maxFileSize = 134217728; // 128 MiB
inline constexpr char boundary[] = "__zov__boundary__string__";

// The body and its content type, or nothing (with the reason) when the file may not go.
struct form
{
    QByteArray body;
    QByteArray contentType;
    QByteArray boundary;
};
enum class refusal { none, unreadable, tooLarge, notWav };

std::optional<form> build(const QString &name, const QString &description, const QString &fileName,
                          refusal *why = nullptr);

// Builds the body and POSTs it to `path`; `handler` gets the service's answer of the upload, a
// refused or failed one too, in the context of `caller`. A file that may not go sends nothing; a
// too large or not-WAV file is logged under the caller's module name. False when nothing was
// sent, with the file's refusal in `why` (none when no session let the request leave).
bool send(restAPIManager &rest, QObject *caller, const QString &path, const QString &name,
          const QString &description, const QString &fileName,
          std::function<void(const sessionAnswer &)> handler, refusal *why = nullptr);

// What the user is told of a recording that was not saved: why the file may not go, or for
// `none` that the upload did not succeed.
QString failureMessage(refusal why);

} // namespace wavUpload
} // namespace zov
