/*
 * Implements the voicemail manager. The constructor ties each view property's change to a reset of
 * the list, and ties the event feed's signals to the handlers at the end of the file. Paging runs
 * from requestNextRows to one of the two row requests and then to takePage. While m_requesting is
 * set, no second page request starts, and paging stops once the list holds as many rows as
 * m_allRowsCount. Each list answer is wrapped by m_runs.guard, so resetList and stop, which
 * advance m_runs, leave answers for an earlier view with no effect. Each item is made through
 * make(), which routes its refused ticket changes here.
 */
#include "voicemails.h"

#include "logger.h"
#include "logmodulename.h"
#include "models.h"
#include "notifications.h"
#include "notifier.h"
#include "serverrequest.h"
#include "settings.h"
#include "user.h"
#include "utility.h"
#include "voicemail.h"
#include "websocket.h"

#include <QJsonArray>
#include <QUrl>
#include <QUrlQuery>

namespace zov {

namespace {
// Ticket type of the shared voicemails: the shared rows are filtered on it, and the ticket events
// of any other type are ignored.
const QString ticketType = QStringLiteral("common_vm");

// Every mailbox id, ticket id, search text and filter value goes through utility::escape before it
// enters a path or query item.
QString escaped(const QString &value)
{
    return QString::fromLatin1(utility::escape(value));
}
} // namespace

voicemails::voicemails(restAPIManager &rest, models &registry, websocket &feed, settings &store,
                       notifier &desktop, const permissions &rights, QObject *parent)
    : QObject(parent)
    , m_rest(rest)
    , m_registry(registry)
    , m_settings(store)
    , m_desktop(desktop)
    , m_links{&rest, &registry, &rights, &m_sessions}
    , m_toneSource(QUrl::fromLocalFile(utility::assetsDir() +
                                       QStringLiteral("/tones/notificationNewVoicemail.wav"))
                       .toString())
{
    // A text change empties the list at once, but rows are asked for only after 2000 ms with no
    // further change, since each change restarts the single-shot timer.
    m_searchTimer.setInterval(2000);
    m_searchTimer.setSingleShot(true);
    connect(&m_searchTimer, &QTimer::timeout, this, &voicemails::requestNextRows);
    // A change of view or of the state filter reloads at once, without the delay.
    connect(this, &voicemails::personalViewChanged, this, [this] { reset(false); });
    connect(this, &voicemails::searchTypeChanged, this, [this] { reset(false); });
    // Old rows vanish as the text changes, while the timer sends the request later.
    connect(this, &voicemails::searchTextChanged, this, [this] {
        resetList();
        m_searchTimer.start();
    });
    connect(&feed, &websocket::unreadCountEvent, this, &voicemails::unreadCounts);
    connect(&feed, &websocket::ticketUpdatedEvent, this, &voicemails::ticketUpdated);
    connect(&feed, &websocket::ticketCreatedEvent, this, &voicemails::ticketCreated);
    connect(&feed, &websocket::voicemailEvent, this, &voicemails::voicemailArrived);
}

void voicemails::setPersonalView(bool personal)
{
    // An equal value returns early, so setting the same view again does not reset the list.
    if (m_personalView == personal)
        return;
    m_personalView = personal;
    emit personalViewChanged();
}

void voicemails::setSearchText(const QString &text)
{
    if (m_searchText == text)
        return;
    m_searchText = text;
    emit searchTextChanged();
}

void voicemails::setSearchType(Ticket::Enum type)
{
    if (m_searchType == type)
        return;
    m_searchType = type;
    emit searchTypeChanged();
}

void voicemails::setShownModule(const QString &module, const QString &submodule)
{
    // Both names must match: another sub-module of the same module counts as hidden, and
    // ticketUpdated then leaves the list alone.
    m_moduleVisible = module == QLatin1String("voicemailsAndRecordings") &&
                      submodule == QLatin1String("voicemails");
}

QSharedPointer<voicemail> voicemails::make()
{
    const auto item = QSharedPointer<voicemail>::create(m_mailboxId, m_links);
    // The connection lasts as long as the item, so `made` is alive whenever it runs.
    voicemail *made = item.data();
    // A refused note is stored under the item's ticket id, replacing an earlier one for that
    // ticket; only the message goes on to the screens.
    connect(made, &voicemail::ticketChangeFailed, this,
            [this, made](const QString &message, const QString &note) {
                if (!note.isEmpty())
                    m_unsavedNotes.insert(made->ticketId(), note);
                emit ticketChangeFailed(message);
            });
    return item;
}

QString voicemails::takeUnsavedNote(voicemail *item)
{
    // take() removes the note, so a second call for the same ticket returns empty; a null item
    // also returns empty.
    return item ? m_unsavedNotes.take(item->ticketId()) : QString();
}

void voicemails::resetList()
{
    // Clearing m_requesting keeps a request whose answer will now be ignored from blocking the
    // next one. Setting m_allRowsCount to pageSize lets the empty list (0 < 50) ask for its first
    // page.
    m_runs.next();
    m_requesting = false;
    m_registry.voicemails()->clear();
    m_allRowsCount = pageSize;
    emit allRowsCountChanged();
}

void voicemails::reset(bool delayed)
{
    resetList();
    // With `delayed`, the timer asks again after the delay as well; a call that finds a page
    // request under way does nothing.
    if (delayed)
        m_searchTimer.start();
    requestNextRows();
}

void voicemails::init()
{
    // A known mailbox id is kept, so later inits skip the lookup.
    if (!m_mailboxId.isEmpty()) {
        m_mailboxKnown = true;
        reset(false);
        return;
    }
    // Advancing the run first binds the lookup's answer to this run.
    resetList();
    serverRequest::get(m_rest, this, QStringLiteral("/user/mailbox"),
                       m_runs.guard([this](const QJsonDocument &reply) {
                           const QJsonObject mailbox = reply.object();
                           // A reply without uniqueid leaves m_mailboxKnown false and requests
                           // nothing; the personal view then never pages.
                           if (!mailbox.contains(u"uniqueid"))
                               return;
                           m_mailboxId = utility::parseString(mailbox.value(u"uniqueid"));
                           m_mailboxKnown = true;
                           reset(false);
                       }));
}

void voicemails::stop()
{
    // Advancing m_sessions keeps refusals from the ended session from being told; stopping the
    // timer keeps a pending search from firing.
    m_unsavedNotes.clear();
    m_runs.next();
    m_sessions.next();
    m_requesting = false;
    m_searchTimer.stop();
}

void voicemails::requestNextRows()
{
    // The shared view needs no mailbox id; the personal one waits until init has learned it.
    if (!m_personalView)
        requestCommonVoicemailsRows();
    else if (m_mailboxKnown)
        requestPersonalVoicemailsRows();
}

template <class Parse>
void voicemails::takePage(const QJsonObject &page, const QString &rowsKey, Parse parse)
{
    // A page without "count" gives -1, which stops further requests, since any row count is at
    // least -1.
    m_allRowsCount = utility::parseInt(page.value(u"count"), -1);
    // The selected voicemail is the one object that screens hold on to (the Handle Voicemail
    // dialog with its note being typed, the answer of a change on its way): a page that brings
    // it again refreshes it in place and lists it, instead of an item made anew.
    const auto selected = m_registry.selectedVoicemail();
    // Starts true when there is nothing to refresh: no selection, a selection without an id, or
    // one already listed.
    bool selectedTaken =
        !selected || selected->id().isEmpty() || m_registry.voicemails()->contains(selected);
    QList<QSharedPointer<listItem>> batch;
    for (const QJsonValue &value : page.value(rowsKey).toArray()) {
        const auto item = make();
        parse(*item, value.toObject());
        // Only the first row with the same id and ticket id refreshes the selection; the freshly
        // made item is then dropped.
        if (!selectedTaken && item->id() == selected->id() &&
            item->ticketId() == selected->ticketId()) {
            selected->refresh(*item);
            batch.append(selected);
            selectedTaken = true;
            continue;
        }
        batch.append(item);
    }
    // The page goes after the rows already listed, in one insert.
    m_registry.voicemails()->insert(m_registry.voicemails()->count(), batch);
    emit allRowsCountChanged();
}

void voicemails::requestPersonalVoicemailsRows()
{
    list *rows = m_registry.voicemails();
    // Example: with 100 rows and a count of 100, nothing is asked; with 50 rows, limit_from=50
    // asks for the next 50.
    if (!m_mailboxKnown || m_requesting || rows->count() >= m_allRowsCount)
        return;
    m_requesting = true;
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("limit"), QString::number(pageSize));
    query.addQueryItem(QStringLiteral("order"), QStringLiteral("DESC"));
    query.addQueryItem(QStringLiteral("limit_from"), QString::number(rows->count()));
    query.addQueryItem(QStringLiteral("search"), escaped(m_searchText));
    const QString path = QStringLiteral("/mailbox/") + escaped(m_mailboxId) +
                         QStringLiteral("/voicemail?") + query.toString(QUrl::FullyEncoded);
    serverRequest::get(m_rest, this, path, m_runs.guard([this](const sessionAnswer &answer) {
        m_requesting = false;
        if (answer.failed())
            return;
        const QJsonObject page = QJsonDocument::fromJson(answer.body).object();
        // The unread counter changes only when the page carries unread_count.
        if (page.contains(u"unread_count"))
            m_registry.setUnreadVoicemailsCount(utility::parseInt(page.value(u"unread_count"), -1));
        takePage(page, QStringLiteral("voicemails"),
                 [](voicemail &item, const QJsonObject &object) { item.parseFromJSON(object); });
    }));
}

void voicemails::requestCommonVoicemailsRows()
{
    list *rows = m_registry.voicemails();
    if (m_requesting || rows->count() >= m_allRowsCount)
        return;
    m_requesting = true;
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("limit"), QString::number(pageSize));
    query.addQueryItem(QStringLiteral("limit_from"), QString::number(rows->count()));
    query.addQueryItem(QStringLiteral("search"), escaped(m_searchText));
    // Two filter[] items narrow the tickets to the state chosen by searchType and to the
    // shared-voicemail type.
    query.addQueryItem(QStringLiteral("filter[]"),
                       escaped(QStringLiteral("cms_ticket_state=") +
                               voicemail::ticketStateText(m_searchType)));
    query.addQueryItem(QStringLiteral("filter[]"), escaped(QStringLiteral("cms_ticket_type=") + ticketType));
    query.addQueryItem(QStringLiteral("order_by"), QStringLiteral("added_utc"));
    query.addQueryItem(QStringLiteral("order_dir"), QStringLiteral("DESC"));
    const QString path = QStringLiteral("/user/cms/ticket?") + query.toString(QUrl::FullyEncoded);
    serverRequest::get(m_rest, this, path, m_runs.guard([this](const sessionAnswer &answer) {
        m_requesting = false;
        if (answer.failed())
            return;
        takePage(QJsonDocument::fromJson(answer.body).object(), QStringLiteral("data"),
                 [](voicemail &item, const QJsonObject &object) { item.parseFromTicketJSON(object); });
    }));
}

void voicemails::qmlRemoveVoicemail(voicemail *item)
{
    if (!item)
        return;
    // The callback moves m_allRowsCount by the delta that removeRow passes, so the paging end
    // stays in step with the list.
    removeRow(this, m_rest, m_runs, [this] { return m_registry.voicemails(); }, item->id(),
              QStringLiteral("/mailbox/") + escaped(m_mailboxId) + QStringLiteral("/voicemail/") +
                  escaped(item->id()),
              QStringLiteral("Error occurred while removing voicemail"), [this](int delta) {
                  m_allRowsCount += delta;
                  emit allRowsCountChanged();
              });
}

void voicemails::qmlRemoveAll()
{
    serverRequest::send(m_rest, this, QNetworkAccessManager::DeleteOperation,
                        QStringLiteral("/mailbox/") + escaped(m_mailboxId) +
                            QStringLiteral("/voicemail"),
                        {}, [this](const sessionAnswer &answer) {
                            // Only a failure needs handling, since the list was already emptied
                            // below.
                            if (!answer.failed())
                                return;
                            logger::instance()->error(
                                moduleName(this),
                                QStringLiteral("Error occurred while removing all voicemails"),
                                QString());
                            // The service kept them: show what it holds.
                            m_registry.updateUnreadCounters();
                            // Only the personal view reloads, since only it lists the mailbox's
                            // voicemails.
                            if (m_personalView)
                                reset(false);
                        });
    // The list and unread counter are cleared at once, without waiting for the answer.
    resetList();
    m_registry.setUnreadVoicemailsCount(0);
}

void voicemails::playNotification()
{
    // Without a tone player, nothing plays.
    if (m_tonePlayer)
        m_tonePlayer(m_toneSource);
}

QSharedPointer<voicemail> voicemails::findVoicemailByTicketId(const QString &ticketId) const
{
    // Searches the listed rows only; the first match is returned.
    for (const auto &item : m_registry.voicemails()->items()) {
        const auto entry = item.objectCast<voicemail>();
        if (entry && entry->ticketId() == ticketId)
            return entry;
    }
    return {};
}

void voicemails::notify(const QSharedPointer<voicemail> &item, const QString &header)
{
    // The notification key is "voicemail" followed by the item id; the sub-header names the caller
    // by name or number.
    m_desktop.showNotification(QStringLiteral("voicemail") + item->id(), QStringLiteral("default"), 7000,
                               QJsonObject{{"itemId", item->id()},
                                           {"itemType", "voicemail"},
                                           {"headerText", header},
                                           {"subHeaderText", item->remoteNameOrNumber()},
                                           {"iconName", "voicemail.svg"},
                                           {"buttonName", ""}});
}

void voicemails::unreadCounts(const QJsonObject &object)
{
    // A message without the key leaves the counter as it is; an unreadable value gives -1.
    if (object.contains(u"voicemail"))
        m_registry.setUnreadVoicemailsCount(utility::parseInt(object.value(u"voicemail"), -1));
}

void voicemails::voicemailArrived(const QJsonObject &object)
{
    const auto item = make();
    item->parseFromJSON(object);
    // Only the personal view lists it: the shared view holds tickets of one state.
    if (m_personalView) {
        m_registry.voicemails()->insert(0, item);
        ++m_allRowsCount;
        emit allRowsCountChanged();
    }
    // The unread counter rises in either view, and the tone plays whether or not a desktop
    // notification is shown.
    m_registry.setUnreadVoicemailsCount(m_registry.unreadVoicemailsCount() + 1);
    const auto shared = m_settings.selectedUserShared();
    if (shared && shared->notifications()->newVoicemail())
        notify(item, tr("Voicemail"));
    playNotification();
}

void voicemails::ticketCreated(const QJsonObject &object)
{
    // Tickets without an id or of another type are ignored.
    if (!object.contains(u"id") || !object.contains(u"cms_ticket_type") ||
        utility::parseString(object.value(u"cms_ticket_type")) != ticketType)
        return;
    m_registry.updateUnreadCounters();
    // The event only names the ticket, so its data is fetched before the notification; the item is
    // never listed.
    serverRequest::get(m_rest, this,
                       QStringLiteral("/user/cms/ticket/") +
                           escaped(utility::parseString(object.value(u"id"))),
                       [this](const QJsonDocument &reply) {
                           const auto item = make();
                           item->parseFromTicketWsJSON(reply.object());
                           const auto shared = m_settings.selectedUserShared();
                           if (shared && shared->notifications()->newSharedVoicemail())
                               notify(item, tr("Shared voicemail"));
                       });
}

void voicemails::ticketUpdated(const QJsonObject &object)
{
    if (!object.contains(u"cms_ticket_type") ||
        utility::parseString(object.value(u"cms_ticket_type")) != ticketType)
        return;
    const auto item = make();
    item->parseFromTicketWsJSON(object);
    // Only a shown shared view reloads. The selected item fetches its own details, because the
    // reset drops it from the list until a page brings it again.
    if (!m_personalView && m_moduleVisible) {
        const auto selected = m_registry.selectedVoicemail();
        if (selected && selected->ticketId() == item->ticketId())
            selected->requestTicketDetails();
        reset(false);
    }
    // The counters are refreshed in every case, listed or not.
    m_registry.updateUnreadCounters();
}

} // namespace zov
