#pragma once

#include <QObject>
#include <QSharedPointer>
#include <QString>
#include <QUrl>
#include <chrono>
#include <functional>

namespace zov {

class chatMessage;
class models;
class restAPIManager;

/*
 * Fetches the previews of the links in chat messages. Links are outside input, and so are the
 * pages behind them: only http and https addresses are fetched, through the program's REST
 * client (which adds the user's token only on the service's own origin); each fetch ends after
 * `timeout` or once more than `maxBytes` arrive, follows at most `maxRedirects` redirects and
 * only to http or https. A page adds a preview when it names a title and a description; an image
 * adds an image card. Pictures are loaded the same way into the cache folder, so the chat view
 * shows only local files; nothing of a page runs.
 */
class linkPreviews : public QObject
{
    Q_OBJECT

public:
    struct limits
    {
        qint64 maxBytes = 2 * 1024 * 1024;
        std::chrono::milliseconds timeout{10000};
        int maxRedirects = 5;
    };

    linkPreviews(restAPIManager &rest, models &registry, QObject *parent = nullptr);

    void setLimits(const limits &values) { m_limits = values; }
    limits currentLimits() const { return m_limits; }
    // Where pictures are stored; the cache folder's "chatPreviews" unless set.
    void setFolder(const QString &folder) { m_folder = folder; }

    static bool isFetchable(const QUrl &url);

    // Fetches each link of the message for the room; what is found is added to the message
    // while the room and the message are still in the registry.
    void fetch(const QString &roomId, const QSharedPointer<chatMessage> &message);

signals:
    // A fetch has ended, whatever came of it (for tests and benchmarks).
    void fetchEnded(const QUrl &url);

private:
    struct page
    {
        QByteArray contentType;
        QByteArray body;
        QUrl url;
        bool ok = false;
    };
    using pageHandler = std::function<void(const page &)>;

    void get(const QUrl &url, const pageHandler &handler);
    void takePage(const QString &roomId, const QString &messageId, const page &fetched);
    // Loads a picture into the folder; `done` gets its local address when it is an image.
    void loadPicture(const QUrl &url, const std::function<void(const QString &)> &done);
    // Stores a fetched picture in the folder; its local address, empty when it cannot be written.
    QString store(const page &fetched) const;
    QSharedPointer<chatMessage> findMessage(const QString &roomId, const QString &messageId) const;

    restAPIManager &m_rest;
    models &m_registry;
    limits m_limits;
    QString m_folder;
};

} // namespace zov
