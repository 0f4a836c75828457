/*
 * Fetches the http and https links of a chat message and turns what comes back into cards: an HTML
 * page becomes a web preview, and an image becomes an image card backed by a local file. fetch
 * filters the links with isFetchable and hands each one to get. get sends one request through the
 * REST client under the current limits and gives the handler exactly one page. takePage then looks
 * the message up again by room and message id before adding anything. Pictures named by a preview
 * go through loadPicture and store, which writes them into the cache folder under a SHA-1 name.
 */
#include "linkpreviews.h"

#include "chat.h"
#include "chatmessage.h"
#include "models.h"
#include "networkrequest.h"
#include "restapimanager.h"
#include "utility.h"

#include <QCryptographicHash>
#include <QDir>
#include <QNetworkReply>
#include <QPointer>
#include <QSaveFile>
#include <QTimer>

namespace zov {

linkPreviews::linkPreviews(restAPIManager &rest, models &registry, QObject *parent)
    : QObject(parent)
    , m_rest(rest)
    , m_registry(registry)
{}

bool linkPreviews::isFetchable(const QUrl &url)
{
    return url.isValid() && !url.host().isEmpty() &&
           (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"));
}

void linkPreviews::fetch(const QString &roomId, const QSharedPointer<chatMessage> &message)
{
    if (!message)
        return;
    const QString messageId = message->id();
    for (const QString &link : message->links()) {
        // In strict mode a link with characters QUrl would otherwise tolerate comes out invalid,
        // so it is skipped rather than fetched as a repaired address.
        const QUrl url(link, QUrl::StrictMode);
        if (!isFetchable(url))
            continue;
        get(url, [this, roomId, messageId](const page &fetched) {
            // Only the ids are captured, not the message. When the page arrives, the message is
            // looked up in the registry again, and the page is dropped if the room or the message
            // is gone.
            takePage(roomId, messageId, fetched);
        });
    }
}

QSharedPointer<chatMessage> linkPreviews::findMessage(const QString &roomId,
                                                      const QString &messageId) const
{
    // objectCast gives null both for an unknown room id and for an item that is not a chat, so
    // either case yields an empty pointer.
    const auto room = m_registry.chats()->find(roomId).objectCast<chat>();
    return room ? room->messages()->find(messageId).objectCast<chatMessage>()
                : QSharedPointer<chatMessage>();
}

void linkPreviews::takePage(const QString &roomId, const QString &messageId, const page &fetched)
{
    // ok is false after an error, and also when the body is larger than maxBytes.
    if (!fetched.ok)
        return;
    const auto message = findMessage(roomId, messageId);
    if (!message)
        return;
    // The prefix test also matches "text/html; charset=utf-8", and the body is read as UTF-8
    // whatever charset is named.
    if (fetched.contentType.startsWith("text/html")) {
        auto preview = QSharedPointer<webPreview>::create(fetched.url.toString());
        preview->parseFromXml(QString::fromUtf8(fetched.body));
        // A page that does not give a valid preview adds nothing and loads no picture.
        if (!preview->isValid())
            return;
        // The preview is listed before its picture exists; the picture's file is set on it later,
        // if it arrives.
        message->webPreviews()->append(preview);
        const QUrl picture(preview->imageSource(), QUrl::StrictMode);
        if (isFetchable(picture)) {
            // If the preview object has been destroyed before the picture arrives, target is null
            // and the file is simply not set.
            const QPointer<webPreview> target(preview.data());
            loadPicture(picture, [target](const QString &file) {
                if (target)
                    target->setImageFile(file);
            });
        }
    } else if (fetched.contentType.startsWith("image")) {
        // The link itself is the picture. When it cannot be written to the folder, no card is
        // added.
        auto image = QSharedPointer<webImage>::create(fetched.url.toString());
        const QString file = store(fetched);
        if (file.isEmpty())
            return;
        image->setSource(file);
        message->webImages()->append(image);
    }
}

QString linkPreviews::store(const page &fetched) const
{
    // A folder given through setFolder replaces the default under the cache folder.
    const QString folder =
        m_folder.isEmpty() ? utility::cacheDir() + QStringLiteral("/chatPreviews") : m_folder;
    // The result of mkpath is not checked; if the folder cannot be made, open fails below and
    // store returns an empty string.
    QDir().mkpath(folder);
    // Named by the address's digest: nothing of the address reaches the file name.
    const QString name =
        folder + QLatin1Char('/') +
        QString::fromLatin1(
            QCryptographicHash::hash(fetched.url.toEncoded(), QCryptographicHash::Sha1).toHex());
    // Replaced whole, never rewritten in place: the chat view may be reading the earlier copy of
    // the same address in its own thread, and half of one picture with the rest of the other
    // does not decode.
    QSaveFile out(name);
    if (!out.open(QIODevice::WriteOnly) || out.write(fetched.body) != fetched.body.size() ||
        !out.commit())
        return {};
    return QUrl::fromLocalFile(name).toString();
}

void linkPreviews::loadPicture(const QUrl &url, const std::function<void(const QString &)> &done)
{
    get(url, [this, done](const page &fetched) {
        // An image address that answers with HTML or an error stores nothing, and done is never
        // called.
        if (!fetched.ok || !fetched.contentType.startsWith("image"))
            return;
        const QString file = store(fetched);
        if (!file.isEmpty())
            done(file);
    });
}

void linkPreviews::get(const QUrl &url, const pageHandler &handler)
{
    QNetworkRequest request(url);
    request.setMaximumRedirectsAllowed(m_limits.maxRedirects);
    // The transfer timeout takes an int in milliseconds, so the default of 10000 ms is passed as
    // 10000.
    request.setTransferTimeout(int(m_limits.timeout.count()));
    auto *pending = new networkRequest(QNetworkAccessManager::GetOperation, request, {});
    pending->setResendAllowed(false);
    // Copied now, so a setLimits call while this fetch is running does not change its byte limit.
    const qint64 maxBytes = m_limits.maxBytes;

    // The outcome is delivered once: from the request's end, or from giving up on it.
    auto delivered = std::make_shared<bool>(false);
    const auto deliver = [this, handler, delivered, url](const page &fetched) {
        // exchange returns the old value. The first outcome sees false and is delivered; a later
        // one, such as an error after finished, sees true and is ignored. The flag is shared
        // because both lambdas hold it.
        if (std::exchange(*delivered, true))
            return;
        handler(fetched);
        emit fetchEnded(url);
    };
    connect(pending, &networkRequest::finished, this, [pending, deliver, url, maxBytes] {
        page fetched;
        fetched.url = url;
        if (QNetworkReply *reply = pending->reply())
            fetched.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
        fetched.body = pending->replyData();
        // Only the size decides ok here. With the default 2 MiB limit, a body of 2097153 bytes is
        // not ok. contentType stays empty when there is no reply.
        fetched.ok = fetched.body.size() <= maxBytes;
        deliver(fetched);
    });
    connect(pending, &networkRequest::errorOccurred, this, [deliver, url] {
        page failed;
        failed.url = url;
        deliver(failed);
    });
    m_rest.send(pending);

    // The reply is read only after send. Without one, only the redirect count and the transfer
    // timeout set on the request apply.
    QNetworkReply *reply = pending->reply();
    if (!reply)
        return;
    const QPointer<QNetworkReply> guard(reply);
    const auto giveUp = [guard] {
        // An abort is sent only to a reply that is still running.
        if (guard && guard->isRunning())
            guard->abort();
    };
    // Only web addresses, however the page redirects.
    connect(reply, &QNetworkReply::redirected, reply, [giveUp](const QUrl &target) {
        // A redirect to, say, an ftp or file address ends the fetch, whatever number of redirects
        // is still allowed.
        if (!isFetchable(target))
            giveUp();
    });
    // A page that announces or sends more than the limit is not read on.
    connect(reply, &QNetworkReply::metaDataChanged, reply, [guard, giveUp, maxBytes] {
        // A missing Content-Length reads as 0 and never trips this check; the downloadProgress
        // check below then enforces the limit.
        if (guard && guard->header(QNetworkRequest::ContentLengthHeader).toLongLong() > maxBytes)
            giveUp();
    });
    connect(reply, &QNetworkReply::downloadProgress, reply,
            [giveUp, maxBytes](qint64 received, qint64) {
                // Ends the fetch as soon as the bytes received pass the limit, even when no length
                // was announced.
                if (received > maxBytes)
                    giveUp();
            });
    // The transfer timeout only ends a transfer that goes quiet; this timer bounds the total time
    // of one that keeps trickling. Because it is tied to the reply, it does not fire once the
    // reply is destroyed.
    QTimer::singleShot(m_limits.timeout, reply, giveUp);
}

} // namespace zov
