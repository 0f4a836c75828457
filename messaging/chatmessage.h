#pragma once

#include "list.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QSharedPointer>
#include <QStringList>
#include <functional>

namespace zov {

class contact;
class restAPIManager;

// An id from the service as one path segment of a request: a "/" or "?" in it stays inside.
QString chatSegment(const QString &id);

/*
 * The preview of a web page linked in a chat message: its Open Graph title, description, image
 * and site name. The values are the page's own text, taken as they stand; the chat view shows
 * them as plain text, never as markup. `imageFile` is the picture once the fetcher has loaded it
 * into the cache under its limits (empty until then: the view shows a stock picture).
 */
class webPreview : public listItem
{
    Q_OBJECT
    Q_PROPERTY(QString imageSource READ imageSource CONSTANT)
    Q_PROPERTY(QString imageFile READ imageFile NOTIFY dataChanged)
    Q_PROPERTY(QString description READ description CONSTANT)
    Q_PROPERTY(QString siteName READ siteName CONSTANT)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString url READ url CONSTANT)

public:
    explicit webPreview(const QString &url);

    QString imageSource() const { return m_imageSource; }
    QString imageFile() const { return m_imageFile; }
    void setImageFile(const QString &fileUrl);
    QString description() const { return m_description; }
    QString siteName() const { return m_siteName; }
    QString title() const { return m_title; }
    QString url() const { return m_url; }

    // Reads the og: meta tags of a page (property before content, double-quoted values).
    bool parseFromXml(const QString &html);
    // A preview needs a title and a description.
    bool isValid() const { return !m_title.isEmpty() && !m_description.isEmpty(); }
    // Capture group 1 of the pattern's first match in the page, or an empty text.
    QString parseContent(const QRegularExpression &pattern, const QString &html) const;

    bool parseFromJSON(const QJsonObject &json) override;
    bool update(const QSharedPointer<zov::listItem> &other) override;

private:
    QString m_url;
    QString m_title;
    QString m_description;
    QString m_imageSource;
    QString m_imageFile;
    QString m_siteName;
};

QDebug operator<<(QDebug debug, const webPreview &preview);

// A link in a chat message that turned out to be an image. `source` is the image as the fetcher
// stored it in the cache (a local file address).
class webImage : public listItem
{
    Q_OBJECT
    Q_PROPERTY(QString url READ url CONSTANT)
    Q_PROPERTY(QString source READ source NOTIFY dataChanged)

public:
    explicit webImage(const QString &url);

    QString url() const { return m_url; }
    QString source() const { return m_source; }
    void setSource(const QString &fileUrl);

    bool parseFromJSON(const QJsonObject &json) override;
    bool update(const QSharedPointer<zov::listItem> &other) override;

private:
    QString m_url;
    QString m_source;
};

/*
 * One message of a chat room: the text as written, its rich-text form for the chat view, sender,
 * time, day label, the links it holds with their previews, and the next older message of the
 * room (the view groups messages by it).
 *
 * The text is outside input. Its rich-text form is built so that nothing in it can become markup:
 * emoticons are replaced in the plain text, then "<", ">" and '"' are escaped, and only then are
 * links made; so an escaped character can never take part in an emoticon.
 */
class chatMessage : public listItem
{
    Q_OBJECT
    Q_MOC_INCLUDE("contact.h")
    Q_PROPERTY(QString content READ content CONSTANT)
    Q_PROPERTY(QString htmlContent READ htmlContent NOTIFY dataChanged)
    Q_PROPERTY(QDateTime created READ created CONSTANT)
    Q_PROPERTY(QString chatId READ chatId CONSTANT)
    Q_PROPERTY(zov::contact *contact READ qmlContact CONSTANT)
    Q_PROPERTY(zov::list *webPreviews READ webPreviews CONSTANT)
    Q_PROPERTY(zov::list *webImages READ webImages CONSTANT)
    Q_PROPERTY(QString sectionName READ sectionName CONSTANT)
    Q_PROPERTY(zov::chatMessage *prevMessage READ qmlPrevMessage CONSTANT)

public:
    chatMessage();

    QString content() const { return m_content; }
    QString htmlContent() const { return m_htmlContent; }
    QDateTime created() const { return m_created; }
    QString chatId() const { return m_chatId; }
    QSharedPointer<zov::contact> contact() const { return m_contact; }
    zov::contact *qmlContact() const;
    zov::list *webPreviews() { return &m_webPreviews; }
    zov::list *webImages() { return &m_webImages; }
    QString sectionName() const { return m_sectionName; }
    QStringList links() const { return m_links; }
    QSharedPointer<chatMessage> prevMessage() const { return m_prevMessage.toStrongRef(); }
    chatMessage *qmlPrevMessage() const { return m_prevMessage.toStrongRef().data(); }
    void setPrevMessage(const QSharedPointer<chatMessage> &message);

    // A message made here (the assistant's, a room's summary): `userId` is the sender's
    // contact id as it stands; the time is now.
    void init(const QString &id, const QString &chatId, const QString &userId,
              const QString &text);

    // Reads "id", "pbx_chat_room_id", "message", "created" and "pbx_user_id".
    bool parseFromJSON(const QJsonObject &json) override;
    // Takes an edit of the same message; keeps the id, day label, previews and images.
    bool update(const QSharedPointer<zov::listItem> &other) override;

    // The rich-text form of a text and the links in it, in text order.
    static QString htmlOf(const QString &content, QStringList *links);
    // The day label of a time: "hh:mm" today (or later), "Yesterday", else the full date.
    static QString dayLabel(const QDateTime &created, const QDateTime &now);
    // The clock of the day labels and of init(); the tests set it.
    static void setClock(std::function<QDateTime()> now);
    static QDateTime now();

    // The REST client of answer(); the chats manager sets it once.
    static void setRestClient(restAPIManager *rest);

public slots:
    // Sends `text` to the message's room as it stands (not trimmed).
    void answer(const QString &text);

private:
    void setText(const QString &text);

    QString m_chatId;
    QString m_content;
    QString m_htmlContent;
    QDateTime m_created;
    QSharedPointer<zov::contact> m_contact;
    QString m_sectionName;
    QStringList m_links;
    zov::list m_webPreviews;
    zov::list m_webImages;
    // Weak: the room's list holds the messages; a chain of 20,000 strong links would also be
    // torn down recursively.
    QWeakPointer<chatMessage> m_prevMessage;
};

} // namespace zov
