/*
 * Builds the objects shown in a chat room: link previews read from a page's Open Graph tags,
 * images found behind links, and chat messages whose text is turned into rich text with a day
 * label, sender and link list. The clock and the REST client are process-wide and live in
 * function-local statics; setClock and setRestClient replace them. answer() sends nothing until a
 * client is set. chatSegment percent-encodes ids for request paths. Messages point at their next
 * older neighbour through setPrevMessage, which signals only on a real change.
 */
#include "chatmessage.h"

#include "contact.h"
#include "contactsmodel.h"
#include "networkrequest.h"
#include "restapimanager.h"
#include "serverrequest.h"
#include "utility.h"
#include "weblinks.h"

#include <QDebug>
#include <QPointer>

namespace zov {

namespace {
// A function-local static is built on first use and is shared by every message; setClock swaps the
// function, so all later labels and init() times follow it.
std::function<QDateTime()> &clock()
{
    static std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };
    return now;
}

// A QPointer goes null when the restAPIManager it points at is destroyed, so answer() finds no
// client instead of a destroyed one.
QPointer<restAPIManager> &restClient()
{
    static QPointer<restAPIManager> rest;
    return rest;
}
} // namespace

QString chatSegment(const QString &id)
{
    // Without include or exclude lists, toPercentEncoding escapes everything but letters, digits
    // and "-._~": the id "a/b?c" becomes "a%2Fb%3Fc".
    return QString::fromLatin1(QUrl::toPercentEncoding(id));
}

// --- webPreview -----------------------------------------------------------------------------

webPreview::webPreview(const QString &url)
    : m_url(url)
{
    // The id is the page address, so a list searched by id finds the preview by its url.
    setId(url);
}

void webPreview::setImageFile(const QString &fileUrl)
{
    if (assign(m_imageFile, fileUrl))
        emit dataChanged();
}

QString webPreview::parseContent(const QRegularExpression &pattern, const QString &html) const
{
    // Only the first match counts, and group 1 is the value up to the next double quote: a page
    // with `<meta property="og:title" content="Hi">` gives "Hi".
    const QRegularExpressionMatch match = pattern.match(html);
    return match.hasMatch() ? match.captured(1) : QString();
}

bool webPreview::parseFromXml(const QString &html)
{
    // A tag whose content comes before its property, or whose values use single quotes, does not
    // match, and the field stays empty.
    static const auto tag = [](const char *property) {
        return QRegularExpression(
            QStringLiteral("<meta[^>]+property=\"og:%1\"[^>]+content=\"([^\"]+)")
                .arg(QLatin1String(property)));
    };
    // The static patterns are compiled once, on the first call, and are reused by every preview
    // after that.
    static const QRegularExpression image = tag("image");
    static const QRegularExpression description = tag("description");
    static const QRegularExpression title = tag("title");
    static const QRegularExpression siteName = tag("site_name");
    static const QRegularExpression url = tag("url");
    m_imageSource = parseContent(image, html);
    m_description = parseContent(description, html);
    m_title = parseContent(title, html);
    m_siteName = parseContent(siteName, html);
    // The card opens its address: a page's own address counts only when it would open.
    const QString pageUrl = parseContent(url, html);
    if (webLinks::isWeb(pageUrl)) {
        m_url = pageUrl;
        setId(pageUrl);
    }
    // The parse reports success even when no tag was found; whether the preview can be shown is
    // decided by isValid().
    return true;
}

bool webPreview::parseFromJSON(const QJsonObject &)
{
    emit dataChanged();
    return true;
}

bool webPreview::update(const QSharedPointer<zov::listItem> &)
{
    emit dataChanged();
    return true;
}

QDebug operator<<(QDebug debug, const webPreview &preview)
{
    const QDebugStateSaver saver(debug);
    debug.nospace() << "zov::webPreview::url:" << preview.url()
                    << "\nzov::webPreview::title:" << preview.title()
                    << "\nzov::webPreview::description:" << preview.description()
                    << "\nzov::webPreview::image:" << preview.imageSource();
    return debug;
}

// --- webImage -------------------------------------------------------------------------------

webImage::webImage(const QString &url)
    : m_url(url)
{
    setId(url);
}

void webImage::setSource(const QString &fileUrl)
{
    if (assign(m_source, fileUrl))
        emit dataChanged();
}

bool webImage::parseFromJSON(const QJsonObject &)
{
    emit dataChanged();
    return true;
}

bool webImage::update(const QSharedPointer<zov::listItem> &)
{
    emit dataChanged();
    return true;
}

// --- chatMessage ----------------------------------------------------------------------------

chatMessage::chatMessage() = default;

zov::contact *chatMessage::qmlContact() const
{
    // The raw pointer handed to QML stays owned by the shared pointer; the caller must not delete
    // it.
    return m_contact.data();
}

void chatMessage::setPrevMessage(const QSharedPointer<chatMessage> &message)
{
    // Setting the same message again emits no dataChanged, so the view does not redraw for
    // nothing.
    if (m_prevMessage == message)
        return;
    m_prevMessage = message;
    emit dataChanged();
}

void chatMessage::setClock(std::function<QDateTime()> now)
{
    // An empty function puts back the system clock, so a test can undo its clock by passing {}.
    clock() = now ? std::move(now) : [] { return QDateTime::currentDateTime(); };
}

QDateTime chatMessage::now()
{
    return clock()();
}

void chatMessage::setRestClient(restAPIManager *rest)
{
    restClient() = rest;
}

QString chatMessage::htmlOf(const QString &content, QStringList *links)
{
    // Emoticons first, in the plain text: escaping makes "&quot;" and the like, whose ";" would
    // otherwise form a wink with a following ")".
    QString html = utility::fixEmoji(content);
    html = utility::fixSpecialCharacters(html);
    return utility::fixLinks(html, links);
}

QString chatMessage::dayLabel(const QDateTime &created, const QDateTime &now)
{
    // A time on today's date, or on any later date, shows only "hh:mm".
    if (created.date() >= now.date())
        return created.toString(QStringLiteral("hh:mm"));
    // daysTo counts the midnights crossed, so a time at 23:50 the day before and a "now" of 00:10
    // give 1, which is "Yesterday".
    if (created.daysTo(now) == 1)
        return tr("Yesterday");
    // The locale is fixed to English, so the day and month names do not follow the system
    // language.
    return QLocale(QLocale::English).toString(created, QStringLiteral("ddd MMMM d yyyy"));
}

void chatMessage::setText(const QString &text)
{
    m_content = text;
    // Quotes that arrive as "&quot;" become plain quotes, so content holds the text as written and
    // htmlOf escapes each quote once.
    m_content.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    m_htmlContent = htmlOf(m_content, &m_links);
}

void chatMessage::init(const QString &id, const QString &chatId, const QString &userId,
                       const QString &text)
{
    setId(id);
    m_chatId = chatId;
    // Unlike parseFromJSON, init() takes the id as given and adds no "_user" suffix.
    m_contact = contactsModel::findContactById(userId);
    setText(text);
    m_created = now();
    // A message made now always belongs to today, so its section is just the time of day.
    m_sectionName = m_created.toString(QStringLiteral("hh:mm"));
}

bool chatMessage::parseFromJSON(const QJsonObject &json)
{
    // Each key is read only when present, so an event that lacks "message" keeps the current text
    // instead of blanking it.
    readId(json);
    readString(json, u"pbx_chat_room_id", m_chatId);
    if (json.contains(u"message"))
        setText(utility::parseString(json.value(u"message")));
    readDateTime(json, u"created", m_created);
    if (json.contains(u"pbx_user_id"))
        m_contact = contactsModel::findContactById(utility::parseString(json.value(u"pbx_user_id")) +
                                                   QStringLiteral("_user"));
    // The label is worked out against the clock at parse time and is not refreshed later; a
    // message with no valid time keeps its previous label.
    if (m_created.isValid())
        m_sectionName = dayLabel(m_created, now());
    emit dataChanged();
    return true;
}

bool chatMessage::update(const QSharedPointer<zov::listItem> &other)
{
    const auto newer = other.objectCast<chatMessage>();
    // When the other item is not a chatMessage, nothing is copied and the list is told that the
    // update failed.
    if (!newer)
        return false;
    setDeprecated(newer->deprecated());
    m_contact = newer->m_contact;
    m_chatId = newer->m_chatId;
    m_created = newer->m_created;
    m_content = newer->m_content;
    m_htmlContent = newer->m_htmlContent;
    m_links = newer->m_links;
    // An edit from the feed knows no older message; the link stays as the room made it.
    if (newer->m_prevMessage)
        m_prevMessage = newer->m_prevMessage;
    emit dataChanged();
    return true;
}

void chatMessage::answer(const QString &text)
{
    // With no client set, or with the client destroyed, the answer is dropped without a request.
    if (!restClient())
        return;
    serverRequest::send(*restClient(), this, QNetworkAccessManager::PostOperation,
                        QStringLiteral("/chat/room/") + chatSegment(m_chatId) +
                            QStringLiteral("/message"),
                        serverRequest::form({{QLatin1String("message"), text}}));
}

} // namespace zov
