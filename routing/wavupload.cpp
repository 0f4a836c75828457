/*
 * build checks the file and writes the multipart body. send calls build, logs some of its refusals
 * and posts the body. failureMessage turns a refusal into the text shown to the user. send passes
 * the refusal back to its caller, so the caller can pass it on to failureMessage.
 */
#include "wavupload.h"

#include "logger.h"
#include "logmodulename.h"
#include "serverrequest.h"
#include "utility.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

namespace zov::wavUpload {

namespace {

// A RIFF file whose form type is WAVE.
bool isWav(const QByteArray &content)
{
    // Only bytes 0–3 ("RIFF") and bytes 8–11 ("WAVE") are checked; the size field in bytes 4–7 is
    // not. Any content shorter than 12 bytes, an empty file included, is refused.
    return content.size() >= 12 && content.startsWith("RIFF") && content.mid(8, 4) == "WAVE";
}

} // namespace

std::optional<form> build(const QString &name, const QString &description, const QString &fileName,
                          refusal *why)
{
    // refuse writes the reason only when the caller gave a place for it, and returns an empty
    // result.
    const auto refuse = [why](refusal reason) {
        if (why)
            *why = reason;
        return std::nullopt;
    };
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return refuse(refusal::unreadable);
    // The size is checked before readAll, so a file over 134217728 bytes is never loaded into
    // memory. A file of exactly that size passes.
    if (file.size() > maxFileSize)
        return refuse(refusal::tooLarge);
    const QByteArray content = file.readAll();
    if (!isWav(content))
        return refuse(refusal::notWav);

    // The boundary depends on the content, so it can only be chosen after the read. The same mark
    // is used for every delimiter and is returned in the form.
    const QByteArray mark = serverRequest::multipartBoundary(content);
    const QByteArray escapedName = utility::escape(name);
    QByteArray body;
    // Reserves the file's size plus 512 bytes for the part headers; longer escaped texts only make
    // the array grow.
    body.reserve(content.size() + 512);
    body += "--" + mark + "\r\n";
    body += "Content-Disposition: form-data; name=\"name\"\r\n\r\n";
    body += escapedName + "\r\n";
    body += "--" + mark + "\r\n";
    body += "Content-Disposition: form-data; name=\"" + escapedName + "\" description=\"" +
            utility::escape(description) + "\"; filename=\"" +
            utility::escape(QFileInfo(fileName).fileName()) + "\"\r\n";
    body += "Content-Type: audio/wav\r\n\r\n";
    body += content;
    // The CRLF ends the file's bytes, and the boundary followed by "--" closes the whole body.
    body += "\r\n--" + mark + "--\r\n";
    // The reason is reset only on success, so a caller's variable never keeps an older refusal.
    if (why)
        *why = refusal::none;
    return form{body, "multipart/form-data; boundary=" + mark, mark};
}

bool send(restAPIManager &rest, QObject *caller, const QString &path, const QString &name,
          const QString &description, const QString &fileName,
          std::function<void(const sessionAnswer &)> handler, refusal *whyRefused)
{
    // A local reason is always passed to build, so the refusal can be logged even when the caller
    // passed null.
    refusal why = refusal::none;
    const std::optional<form> upload = build(name, description, fileName, &why);
    if (whyRefused)
        *whyRefused = why;
    if (!upload) {
        // An unreadable file returns false without any log entry here.
        if (why == refusal::tooLarge)
            logger::instance()->error(moduleName(caller),
                                      QStringLiteral("Too large file, max 128MBytes allowed"), {});
        else if (why == refusal::notWav)
            logger::instance()->error(moduleName(caller),
                                      QStringLiteral("Not a WAV file, upload refused"),
                                      QFileInfo(fileName).fileName());
        return false;
    }
    // Without a session nothing leaves; the request helper logs it.
    return serverRequest::postMultipart(rest, caller, path, upload->body, upload->boundary,
                                        serverRequest::answerHandler(std::move(handler)));
}

QString failureMessage(refusal why)
{
    // The switch has no default. A refusal of none breaks out of it and gets the general text
    // about a failed save.
    switch (why) {
    case refusal::tooLarge:
        return QCoreApplication::translate("zov::wavUpload",
                                           "The recording is too large: at most 128 MB can be uploaded.");
    case refusal::notWav:
        return QCoreApplication::translate("zov::wavUpload",
                                           "The recording is not a WAV file and cannot be uploaded.");
    case refusal::unreadable:
        return QCoreApplication::translate("zov::wavUpload", "The recording could not be read.");
    case refusal::none:
        break;
    }
    return QCoreApplication::translate("zov::wavUpload",
                                       "The sound file could not be saved. Please try again.");
}

} // namespace zov::wavUpload
