/*
 * Drives zov::voicemails and zov::recordings against a rig whose exchange answers REST requests
 * and pushes feed events, then checks the lists and counters in zov::models, the desktop
 * notifications, the tones and the requests with their query strings. The test slots share one
 * rig, one registry, one settings store and one pair of managers and run in declared order, so
 * each inherits what the one before left. Helpers such as personalAndLoaded and sharedAndShown
 * first bring the voicemails manager back to a known view. Tests that set canned replies end by
 * calling m_rig.mailbox.serve(). Notifications go to a fake notifier and tones to a lambda that
 * records each source, so both can be counted.
 */
#include "../calls/callfakes.h"
#include "contact.h"
#include "mailboxrig.h"
#include "models.h"
#include "notifications.h"
#include "permissions.h"
#include "recording.h"
#include "recordings.h"
#include "settings.h"
#include "user.h"
#include "voicemail.h"
#include "voicemails.h"

#include <QJsonArray>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QUrlQuery>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;
using zov::Ticket;
using zov::test::standInMailbox;

// The voicemails and recordings managers against the stand-in: paging of the personal and the
// shared view, searches, views that change while a page is on its way, removals and the event
// feed's voicemails, tickets and recordings.
class tst_mailbox : public QObject
{
    Q_OBJECT

    zov::test::mailboxRig m_rig;
    zov::test::fakeNotifier m_desktop;
    zov::settings m_store;
    zov::permissions m_rights{m_rig.rig.rest};
    zov::models m_registry{m_rig.rig.rest};
    // Both managers take references to the members declared above them; C++ builds members in
    // declaration order, so moving these lines up would hand them objects that are not yet
    // constructed.
    zov::voicemails m_voicemails{m_rig.rig.rest, m_registry, m_rig.feed, m_store, m_desktop, m_rights};
    zov::recordings m_recordings{m_rig.rig.rest, m_registry, m_rig.feed, m_store, m_desktop};
    // Filled by the tone player set in initTestCase, one entry per tone played, so newVoicemails
    // can check that exactly one tone was asked for.
    QStringList m_tones;

    // Keeps the rows' order, so a comparison with a literal list checks the order the manager put
    // them in as well as which ids are present.
    QStringList ids(const zov::list &rows) const
    {
        QStringList found;
        for (const auto &item : rows.items())
            found << item->id();
        return found;
    }

    // The path must already have seen at least one GET, because constLast needs a recorded request
    // to read.
    QUrlQuery lastQuery(const QString &path) const
    {
        return QUrlQuery(m_rig.rig.exchange.requests("GET", path).constLast().query);
    }

    // The shared view of new tickets, shown on the voicemail tab (where the feed's ticket
    // changes load it again), all loaded.
    void sharedAndShown()
    {
        m_voicemails.setPersonalView(false);
        m_voicemails.setSearchType(Ticket::Added);
        m_voicemails.setShownModule(u"voicemailsAndRecordings"_s, u"voicemails"_s);
        // Not requesting alone can hold before the shared page arrives; finding k1, a ticket in
        // the added state, shows that the shared page of new tickets has been applied.
        QTRY_VERIFY(!m_voicemails.requesting());
        QTRY_VERIFY(m_voicemails.findVoicemailByTicketId(u"k1"_s));
    }

    // A colleague changes the ticket k2; the shared list has been loaded again.
    void anotherTicketChanges()
    {
        // Counting the ticket-list GETs before the event lets the wait below see exactly the one
        // reload that this event causes.
        const auto pages = m_rig.requests("GET", u"/user/cms/ticket"_s).size();
        // Sends k2 as the mailbox holds it now, so whatever a test stored with addTicket, on k1 or
        // k2, is what the reload brings.
        m_rig.rig.exchange.pushEvent(u"ticket.updated"_s,
                                     m_rig.mailbox.tickets().value(u"k2"_s).toObject());
        QTRY_COMPARE(m_rig.requests("GET", u"/user/cms/ticket"_s).size(), pages + 1);
        QTRY_VERIFY(!m_voicemails.requesting());
    }

    // Back to the personal view, all loaded, nothing on its way.
    void personalAndLoaded()
    {
        // The search is cleared first so the personal page is unfiltered and its row count can
        // equal the number of voicemails in the mailbox.
        m_voicemails.setSearchText({});
        m_voicemails.setPersonalView(true);
        // init forces a fresh load even when the view was already personal, so the wait below does
        // not pass on rows left from earlier.
        m_voicemails.init();
        QTRY_VERIFY(!m_voicemails.requesting());
        QTRY_COMPARE(m_registry.voicemails()->count(), m_rig.mailbox.voicemails().size());
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_rig.rig.started);
        QVERIFY(m_rig.connected());
        // Fills the mailbox with the demo voicemails, recordings and tickets k1 (added) and k2 (in
        // progress) that the checks below count on.
        m_rig.mailbox.fillDemo();
        // The user that tickets are assigned to and closed as.
        auto own = QSharedPointer<zov::contact>::create();
        own->setId(u"101_user"_s);
        own->parseFromJSON(QJsonObject{{"id", 101}, {"name", "Anna"}, {"surname", "Berg"}});
        m_registry.contactsModel()->master()->append(own);
        // Succeeds only for an id that the contacts model holds, so the append above has to come
        // first.
        QVERIFY(m_registry.setOwnUser(u"101_user"_s));
        // A short search delay keeps the QTRY waits, which poll for a few seconds, well beyond the
        // timer that sends the search.
        m_voicemails.setSearchDelay(50ms);
        m_recordings.setSearchDelay(50ms);
        m_voicemails.setTonePlayer([this](const QString &source) { m_tones << source; });
    }

    void firstAndLaterInit()
    {
        // The first init also asks /user/mailbox for the mailbox id (m1) and then asks for the
        // first page, 50 rows from offset 0.
        m_voicemails.init();
        QTRY_COMPARE(ids(*m_registry.voicemails()), (QStringList{u"v3"_s, u"v2"_s, u"v1"_s}));
        QCOMPARE(m_rig.requests("GET", u"/user/mailbox"_s).size(), 1);
        const QUrlQuery query = lastQuery(u"/mailbox/m1/voicemail"_s);
        QCOMPARE(query.queryItemValue(u"limit"_s), u"50"_s);
        QCOMPARE(query.queryItemValue(u"limit_from"_s), u"0"_s);
        QCOMPARE(m_voicemails.allRowsCount(), 3);
        // Two of the three demo voicemails are unread, so the counter reads 2.
        QCOMPARE(m_registry.unreadVoicemailsCount(), 2);
        QCOMPARE(m_voicemails.mailboxId(), u"m1"_s);

        // A second init loads the page again but keeps the mailbox id it already learned, which is
        // why /user/mailbox is still asked only once at the end.
        const auto pages = m_rig.requests("GET", u"/mailbox/m1/voicemail"_s).size();
        m_voicemails.init();
        QTRY_COMPARE(m_rig.requests("GET", u"/mailbox/m1/voicemail"_s).size(), pages + 1);
        QTRY_COMPARE(m_registry.voicemails()->count(), 3);
        QCOMPARE(m_rig.requests("GET", u"/user/mailbox"_s).size(), 1);
    }

    // A reconnection loads the list anew: the selected voicemail stays the object that the
    // screens hold, and the list shows that object again.
    void selectionKeptAcrossAReload()
    {
        personalAndLoaded();
        const auto before = m_registry.voicemails()->find(u"v2"_s).objectCast<zov::voicemail>();
        QVERIFY(before);
        m_registry.qmlSetSelectedVoicemail(before.data());
        QCOMPARE(m_registry.selectedVoicemail(), before);
        QSignalSpy selected(&m_registry, &zov::models::selectedVoicemailChanged);

        // init empties the list at once; the rows come back only when the reloaded page arrives.
        m_voicemails.init();
        QCOMPARE(m_registry.voicemails()->count(), 0);
        QTRY_COMPARE(m_registry.voicemails()->count(), m_rig.mailbox.voicemails().size());
        // The reload hands back the same voicemail object for v2 instead of a new one, so the
        // selection neither changes nor emits selectedVoicemailChanged.
        QCOMPARE(m_registry.voicemails()->find(u"v2"_s), before);
        QCOMPARE(m_registry.selectedVoicemail(), before);
        QCOMPARE(selected.size(), 0);
        m_registry.qmlSetSelectedVoicemail(nullptr);
    }

    // While the shared list shows, a colleague's change of any ticket loads it again: the
    // selected ticket keeps its object and takes what the service holds now (a colleague's
    // note), and a note it sent before the reload is still answered on it: a refusal is heard.
    void sharedSelectionKeptWhenAnotherTicketChanges()
    {
        sharedAndShown();
        const auto before = m_voicemails.findVoicemailByTicketId(u"k1"_s);
        m_registry.qmlSetSelectedVoicemail(before.data());
        QSignalSpy selected(&m_registry, &zov::models::selectedVoicemailChanged);
        QSignalSpy failed(before.data(), &zov::voicemail::ticketChangeFailed);
        // The <arg> route makes a note POST for any ticket answer 403.
        m_rig.rig.exchange.setReply("POST", u"/user/cms/ticket/<arg>/message"_s,
                                    zov::test::cannedReply::json(QJsonObject{}, 403));
        const QString notes = u"/user/cms/ticket/k1/message"_s;
        // Holding the answer keeps the note pending while the list reloads; heldCount reaching 1
        // shows the POST has gone out.
        m_rig.rig.exchange.holdReplies("POST", notes);
        before->addTicketMessage(u"Called back"_s);
        QTRY_COMPARE(m_rig.rig.exchange.heldCount(), 1);

        QJsonObject k1 = m_rig.mailbox.tickets().value(u"k1"_s).toObject();
        const QJsonObject original = k1;
        // A note from user 102 under key "0" becomes the text that the reload brings for k1.
        k1.insert(u"message"_s, QJsonObject{{"0", QJsonObject{{"text", "From a colleague"},
                                                              {"pbx_user_id", "102"}}}});
        m_rig.mailbox.addTicket(k1);
        anotherTicketChanges();
        QCOMPARE(m_voicemails.findVoicemailByTicketId(u"k1"_s), before);
        QCOMPARE(m_registry.selectedVoicemail(), before);
        QCOMPARE(selected.size(), 0);
        // The reload replaced the note added locally with the text the service holds now.
        QCOMPARE(before->ticketMessageText(), u"From a colleague"_s);

        // Holding is turned off before the release so that later posts to this path are answered
        // at once.
        m_rig.rig.exchange.holdReplies("POST", notes, false);
        m_rig.rig.exchange.releaseHeld();
        QTRY_COMPARE(failed.size(), 1);
        // The second argument of ticketChangeFailed is the note that was not saved.
        QCOMPARE(failed.at(0).at(1).toString(), u"Called back"_s);
        QCOMPARE(before->ticketMessageText(), u"From a colleague"_s);
        // The refused note is kept by the manager for this item, so it can be offered again.
        QCOMPARE(m_voicemails.takeUnsavedNote(before.data()), u"Called back"_s);

        // Cleanup: deselect, move the tab to recordings so later ticket events do not reload the
        // shared list, and put the original k1 back.
        m_registry.qmlSetSelectedVoicemail(nullptr);
        m_voicemails.setShownModule(u"voicemailsAndRecordings"_s, u"recordings"_s);
        m_rig.mailbox.addTicket(original);
        m_rig.mailbox.serve();
    }

    // A refusal that comes after the voicemail has left the selection and the list (the user
    // chose another, a colleague's change loaded the list again) is still told, naming the
    // voicemail, and its note is kept once for its ticket.
    void refusalsOfVoicemailsNoLongerShownAreTold()
    {
        sharedAndShown();
        QSignalSpy told(&m_voicemails, &zov::voicemails::ticketChangeFailed);
        m_rig.rig.exchange.setReply("POST", u"/user/cms/ticket/<arg>/message"_s,
                                    zov::test::cannedReply::json(QJsonObject{}, 403));
        const QString notes = u"/user/cms/ticket/k1/message"_s;
        m_rig.rig.exchange.holdReplies("POST", notes);
        // The QPointer turns null once the old item is deleted, which is how the test sees it
        // being released.
        QPointer<zov::voicemail> left;
        {
            const auto item = m_voicemails.findVoicemailByTicketId(u"k1"_s);
            left = item.data();
            m_registry.qmlSetSelectedVoicemail(item.data());
            item->addTicketMessage(u"Left a message"_s);
        }
        QTRY_COMPARE(m_rig.rig.exchange.heldCount(), 1);
        m_registry.qmlSetSelectedVoicemail(nullptr);
        anotherTicketChanges();
        const auto listed = m_voicemails.findVoicemailByTicketId(u"k1"_s);
        // Not selected any more, k1 comes back from the reload as a new object, unlike in the test
        // above.
        QVERIFY(listed && listed.data() != left);
        QCOMPARE(told.size(), 0);

        m_rig.rig.exchange.holdReplies("POST", notes, false);
        m_rig.rig.exchange.releaseHeld();
        QTRY_COMPARE(told.size(), 1);
        // The manager, not the item, reports this failure, and its message names the caller of the
        // voicemail.
        QCOMPARE(told.at(0).at(0).toString(),
                 u"The note on the voicemail from Kim Ek could not be saved."_s);
        // Answered, the item that left the list is given up.
        QTRY_VERIFY(!left);
        QCOMPARE(m_voicemails.takeUnsavedNote(listed.data()), u"Left a message"_s);
        // A second take gives an empty string: the note is handed out only once.
        QCOMPARE(m_voicemails.takeUnsavedNote(listed.data()), QString());

        m_voicemails.setShownModule(u"voicemailsAndRecordings"_s, u"recordings"_s);
        m_rig.mailbox.serve();
    }

    // A change refused after the session ended (the user logged out, maybe another logged in)
    // is no one's to hear: a note, status, owner or Quick Close is not told, and a note is not
    // kept for the next session.
    void refusalsAfterTheSessionAreDropped_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("change");
        const QString ticket = u"/user/cms/ticket/k1"_s;
        QTest::newRow("note") << QByteArray("POST") << ticket + u"/message"_s << u"note"_s;
        QTest::newRow("status") << QByteArray("PATCH") << ticket << u"status"_s;
        QTest::newRow("assign") << QByteArray("PATCH") << ticket << u"assign"_s;
        QTest::newRow("quick close") << QByteArray("PATCH") << ticket << u"quick close"_s;
    }
    void refusalsAfterTheSessionAreDropped()
    {
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(QString, change);
        sharedAndShown();
        QSignalSpy told(&m_voicemails, &zov::voicemails::ticketChangeFailed);
        // Turns the concrete path into the route pattern, e.g. /user/cms/ticket/k1/message becomes
        // /user/cms/ticket/<arg>/message.
        m_rig.rig.exchange.setReply(method, QString(path).replace(u"k1"_s, u"<arg>"_s),
                                    zov::test::cannedReply::json(QJsonObject{}, 403));
        m_rig.rig.exchange.holdReplies(method, path);
        const auto item = m_voicemails.findVoicemailByTicketId(u"k1"_s);
        // The values from before the change are kept so the rollback after the refusal can be
        // checked.
        const QString note = item->ticketMessageText();
        const Ticket::Enum state = item->ticketState();
        if (change == u"note")
            item->addTicketMessage(u"Left a message"_s);
        else if (change == u"status")
            item->setTicketState(Ticket::Closed);
        else if (change == u"assign")
            item->assignTicket(true);
        else
            item->quickCloseRequest();
        QTRY_COMPARE(m_rig.rig.exchange.heldCount(), 1);

        // stop then init stands for one session ending and the next starting while the change is
        // still waiting for its answer.
        m_voicemails.stop();
        m_voicemails.init();
        m_rig.rig.exchange.holdReplies(method, path, false);
        // Emptied so that answeredOnce sees only the answer released below.
        m_rig.answered.clear();
        m_rig.rig.exchange.releaseHeld();
        QVERIFY(m_rig.answeredOnce(path));
        // The item has taken back what the service refused.
        QCOMPARE(item->ticketMessageText(), note);
        QCOMPARE(item->ticketState(), state);
        QTRY_VERIFY(!m_voicemails.requesting());
        QCOMPARE(told.size(), 0);
        // Nothing is kept for the new session, so the next take is empty.
        QCOMPARE(m_voicemails.takeUnsavedNote(item.data()), QString());

        m_voicemails.setShownModule(u"voicemailsAndRecordings"_s, u"recordings"_s);
        m_rig.mailbox.serve();
    }

    void sharedViewFilters_data()
    {
        QTest::addColumn<Ticket::Enum>("type");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("tickets");
        QTest::newRow("new") << Ticket::Added << "cms_ticket_state=added" << QStringList{u"k1"_s};
        QTest::newRow("in progress") << Ticket::InProgress << "cms_ticket_state=inprogress" << QStringList{u"k2"_s};
        QTest::newRow("closed") << Ticket::Closed << "cms_ticket_state=closed" << QStringList{};
        // Unknown sends the state filter with an empty value and finds no tickets.
        QTest::newRow("unknown") << Ticket::Unknown << "cms_ticket_state=" << QStringList{};
    }
    void sharedViewFilters()
    {
        QFETCH(Ticket::Enum, type);
        QFETCH(QString, filter);
        QFETCH(QStringList, tickets);
        m_voicemails.setPersonalView(false);
        m_voicemails.setSearchType(type);
        QTRY_VERIFY(!m_voicemails.requesting());
        QTRY_COMPARE(m_registry.voicemails()->count(), tickets.size());
        QStringList found;
        for (const auto &item : m_registry.voicemails()->items())
            found << item.objectCast<zov::voicemail>()->ticketId();
        QCOMPARE(found, tickets);
        const QUrlQuery query = lastQuery(u"/user/cms/ticket"_s);
        // FullyDecoded turns the encoded "=" back into the character, so the filters compare as
        // plain text; the type filter common_vm is always sent alongside the state.
        QCOMPARE(query.allQueryItemValues(u"filter[]"_s, QUrl::FullyDecoded),
                 (QStringList{filter, u"cms_ticket_type=common_vm"_s}));
        QCOMPARE(query.queryItemValue(u"order_by"_s), u"added_utc"_s);
    }

    // A page asked for the view before is dropped: no personal rows in the shared list, no
    // results of an old search.
    void pageOfAnEarlierViewIsDropped()
    {
        m_voicemails.setSearchType(Ticket::Added);
        m_voicemails.setPersonalView(true);
        QTRY_COMPARE(m_registry.voicemails()->count(), 3);
        // This init sends a personal page request, which the hold below keeps back.
        m_voicemails.init();
        m_rig.rig.exchange.holdReplies("GET", u"/mailbox/m1/voicemail"_s);
        QTRY_COMPARE(m_rig.rig.exchange.heldCount(), 1);
        // Only later requests go through again; the one already held stays held until releaseHeld.
        m_rig.rig.exchange.holdReplies("GET", u"/mailbox/m1/voicemail"_s, false);
        m_voicemails.setPersonalView(false);
        // The shared page of new tickets (only k1) arrives while the personal page is still held.
        QTRY_COMPARE(m_registry.voicemails()->count(), 1);
        m_rig.answered.clear();
        m_rig.rig.exchange.releaseHeld();
        QVERIFY(m_rig.answeredOnce(u"/mailbox/m1/voicemail"_s));
        // The late personal page is discarded: the single row is still a ticket, and the total
        // stays 1 instead of the personal 3.
        QCOMPARE(m_registry.voicemails()->count(), 1);
        QVERIFY(!m_registry.voicemails()->at(0).objectCast<zov::voicemail>()->ticketId().isEmpty());
        QCOMPARE(m_voicemails.allRowsCount(), 1);
    }

    // Typing empties the list at once and asks once, after the delay, with the text escaped.
    void searchIsDelayed()
    {
        personalAndLoaded();
        const auto pages = m_rig.requests("GET", u"/mailbox/m1/voicemail"_s).size();
        QSignalSpy changed(&m_voicemails, &zov::voicemails::searchTextChanged);
        m_voicemails.setSearchText(u"O"_s);
        // The list empties on the first keystroke, before the delay runs out.
        QCOMPARE(m_registry.voicemails()->count(), 0);
        m_voicemails.setSearchText(u"Ola H"_s);
        QCOMPARE(changed.size(), 2);
        QTRY_COMPARE(ids(*m_registry.voicemails()), QStringList{u"v3"_s});
        // Two texts set within the 50 ms delay lead to a single request, carrying the last text.
        QCOMPARE(m_rig.requests("GET", u"/mailbox/m1/voicemail"_s).size(), pages + 1);
        QVERIFY(m_rig.requests("GET", u"/mailbox/m1/voicemail"_s).constLast().query.contains(
            u"search=Ola%20H"_s));
        QCOMPARE(m_voicemails.searchText(), u"Ola H"_s);
    }

    void newVoicemails_data()
    {
        QTest::addColumn<bool>("personal");
        QTest::addColumn<bool>("notify");
        QTest::newRow("personal view") << true << true;
        QTest::newRow("shared view") << false << true;
        QTest::newRow("notifications off") << true << false;
    }
    void newVoicemails()
    {
        QFETCH(bool, personal);
        QFETCH(bool, notify);
        personalAndLoaded();
        m_voicemails.setPersonalView(personal);
        QTRY_VERIFY(!m_voicemails.requesting());
        const int rows = m_registry.voicemails()->count();
        const int total = m_voicemails.allRowsCount();
        const int unread = m_registry.unreadVoicemailsCount();
        // This setting gates only the desktop notification; the tone and the unread counter below
        // are checked in both cases.
        m_store.selectedUserShared()->notifications()->setNewVoicemail(notify);
        m_desktop.notifications.clear();
        m_tones.clear();
        m_rig.rig.exchange.pushEvent(
            u"VoicemailWaiting"_s,
            standInMailbox::voicemail(u"v9"_s, u"\"Nils\" <0709>"_s, 4, u"2026-12-12T10:00:00Z"_s));
        QTRY_COMPARE(m_registry.unreadVoicemailsCount(), unread + 1);
        // One tone per arrival, played from toneSource.
        QCOMPARE(m_tones, QStringList{m_voicemails.toneSource()});
        QVERIFY(m_voicemails.toneSource().endsWith(u"/tones/notificationNewVoicemail.wav"_s));
        // Only the personal view lists the new voicemail, at the top; the shared view counts it as
        // unread but shows no row.
        QCOMPARE(m_registry.voicemails()->count(), rows + (personal ? 1 : 0));
        QCOMPARE(m_voicemails.allRowsCount(), total + (personal ? 1 : 0));
        if (personal)
            QCOMPARE(m_registry.voicemails()->at(0)->id(), u"v9"_s);
        QCOMPARE(m_desktop.notifications.size(), notify ? 1 : 0);
        if (notify) {
            // The notification id is "voicemail" followed by the voicemail id.
            QCOMPARE(m_desktop.notifications.at(0).id, u"voicemailv9"_s);
            // The subheader takes the name part of the quoted caller id.
            QCOMPARE(m_desktop.notifications.at(0).data.value(u"subHeaderText").toString(), u"Nils"_s);
        }
        // Restores the setting so later tests get notifications again.
        m_store.selectedUserShared()->notifications()->setNewVoicemail(true);
    }

    // A changed ticket reloads the shared list only while the voicemail tab shows it; a new one
    // is notified and not listed.
    void ticketEvents()
    {
        m_voicemails.setPersonalView(false);
        QTRY_VERIFY(!m_voicemails.requesting());
        // With the tab not showing voicemails, an updated ticket only asks /unread again and
        // leaves the list alone.
        const auto unread = m_rig.requests("GET", u"/unread"_s).size();
        const auto pages = m_rig.requests("GET", u"/user/cms/ticket"_s).size();
        QJsonObject changed = m_rig.mailbox.tickets().value(u"k1"_s).toObject();
        m_rig.rig.exchange.pushEvent(u"ticket.updated"_s, changed);
        QTRY_COMPARE(m_rig.requests("GET", u"/unread"_s).size(), unread + 1);
        QCOMPARE(m_rig.requests("GET", u"/user/cms/ticket"_s).size(), pages);

        m_voicemails.setShownModule(u"voicemailsAndRecordings"_s, u"voicemails"_s);
        QVERIFY(m_voicemails.moduleVisible());
        m_rig.rig.exchange.pushEvent(u"ticket.updated"_s, changed);
        // With the voicemails tab shown, the same event reloads the shared list and asks /unread
        // as well.
        QTRY_COMPARE(m_rig.requests("GET", u"/user/cms/ticket"_s).size(), pages + 1);
        QTRY_COMPARE(m_rig.requests("GET", u"/unread"_s).size(), unread + 2);
        m_voicemails.setShownModule(u"voicemailsAndRecordings"_s, u"recordings"_s);
        QVERIFY(!m_voicemails.moduleVisible());

        m_desktop.notifications.clear();
        // k7 is stored in the mailbox so that the GET for its details can be answered.
        m_rig.mailbox.addTicket(standInMailbox::ticket(
            u"k7"_s, u"added"_s,
            standInMailbox::voicemail(u"sv7"_s, u"\"Eva\" <0707>"_s, 3, u"2026-12-12T09:00:00Z"_s)));
        // A ticket of another type is ignored; only the common_vm one is fetched (once) and
        // notified.
        m_rig.rig.exchange.pushEvent(u"ticket.added"_s, QJsonObject{{"id", "k7"}, {"cms_ticket_type", "other"}});
        m_rig.rig.exchange.pushEvent(u"ticket.added"_s, QJsonObject{{"id", "k7"}, {"cms_ticket_type", "common_vm"}});
        QTRY_COMPARE(m_desktop.notifications.size(), 1);
        QCOMPARE(m_rig.requests("GET", u"/user/cms/ticket/k7"_s).size(), 1);
        QCOMPARE(m_desktop.notifications.at(0).data.value(u"headerText").toString(), u"Shared voicemail"_s);
        // A newly added ticket is announced but not put into the list.
        QVERIFY(!m_voicemails.findVoicemailByTicketId(u"k7"_s));
        QVERIFY(m_voicemails.findVoicemailByTicketId(u"k1"_s));
    }

    void removals_data()
    {
        QTest::addColumn<bool>("refused");
        QTest::newRow("refused") << true;
        QTest::newRow("taken") << false;
    }
    void removals()
    {
        QFETCH(bool, refused);
        personalAndLoaded();
        if (refused) {
            const auto no = zov::test::cannedReply::json(QJsonObject{}, 500);
            // Both routes answer 500 so that removing one and removing all are refused.
            m_rig.rig.exchange.setReply("DELETE", u"/mailbox/m1/voicemail/<arg>"_s, no);
            m_rig.rig.exchange.setReply("DELETE", u"/mailbox/m1/voicemail"_s, no);
        }
        const int rows = m_registry.voicemails()->count();
        const int total = m_voicemails.allRowsCount();
        auto second = m_registry.voicemails()->at(1).objectCast<zov::voicemail>();
        // Removal acts at once: the row and the total drop before the service answers.
        m_voicemails.qmlRemoveVoicemail(second.data());
        QCOMPARE(m_registry.voicemails()->count(), rows - 1);
        QCOMPARE(m_voicemails.allRowsCount(), total - 1);
        if (refused) {
            QTRY_COMPARE(m_registry.voicemails()->count(), rows);
            // Once refused, the same object comes back at its former index 1.
            QCOMPARE(m_registry.voicemails()->at(1), second);
            QCOMPARE(m_voicemails.allRowsCount(), total);
        } else {
            QTRY_COMPARE(m_rig.mailbox.voicemails().size(), rows - 1);
        }
        // A nonzero counter makes the reset to 0 by qmlRemoveAll visible.
        m_registry.setUnreadVoicemailsCount(4);
        m_voicemails.qmlRemoveAll();
        QCOMPARE(m_registry.voicemails()->count(), 0);
        QCOMPARE(m_voicemails.allRowsCount(), 50);
        QCOMPARE(m_registry.unreadVoicemailsCount(), 0);
        if (refused) {
            // The service kept them: the list and the counter come back.
            QTRY_COMPARE(m_registry.voicemails()->count(), rows);
            QTRY_VERIFY(m_registry.unreadVoicemailsCount() > 0);
        } else {
            QTRY_COMPARE(m_rig.mailbox.voicemails().size(), 0);
        }
        m_rig.mailbox.serve();
    }

    void recordingsPageSearchAndEvents()
    {
        const QString path = u"/user/recordings"_s;
        // Before init the manager has no view, so the search timer sends nothing even after twice
        // the delay.
        m_recordings.setSearchText(u"x"_s); // before init: nothing is asked
        QTest::qWait(100);
        QCOMPARE(m_rig.requests("GET", path).size(), 0);
        m_recordings.setSearchText({});
        m_recordings.init();
        QTRY_COMPARE(ids(*m_registry.recordings()), (QStringList{u"r2"_s, u"r1"_s}));
        // An empty search still sends the search parameter, with no value.
        QVERIFY(m_rig.requests("GET", path).constLast().query.endsWith(u"limit_from=0&search="_s));
        QCOMPARE(m_recordings.allRowsCount(), 2);

        m_recordings.setSearchText(u"Ola H"_s);
        QCOMPARE(m_registry.recordings()->count(), 0);
        QTRY_COMPARE(ids(*m_registry.recordings()), QStringList{u"r2"_s});
        QVERIFY(m_rig.requests("GET", path).constLast().query.endsWith(u"search=Ola%20H"_s));
        m_recordings.setSearchText({});
        QTRY_COMPARE(m_registry.recordings()->count(), 2);

        // Only a recording with a length is listed and notified.
        m_registry.setUnreadRecordingsCount(0);
        m_desktop.notifications.clear();
        QJsonObject noLength = standInMailbox::recording(u"r8"_s, u"A"_s, u"1"_s, 0, u"2026-12-12T09:00:00Z"_s);
        // Without the "duration" key this event is neither listed nor counted; the r9 event below
        // is.
        noLength.remove(u"duration");
        m_rig.rig.exchange.pushEvent(u"Recording"_s, noLength);
        m_rig.rig.exchange.pushEvent(
            u"Recording"_s, standInMailbox::recording(u"r9"_s, u"Missing"_s, u"0709"_s, 0, u"2026-12-12T09:00:00Z"_s));
        QTRY_COMPARE(m_registry.unreadRecordingsCount(), 1);
        QCOMPARE(ids(*m_registry.recordings()), (QStringList{u"r9"_s, u"r2"_s, u"r1"_s}));
        QCOMPARE(m_recordings.allRowsCount(), 3);
        QCOMPARE(m_desktop.notifications.size(), 1);
        // The caller name Missing is not shown; the subheader falls back to the number.
        QCOMPARE(m_desktop.notifications.at(0).data.value(u"subHeaderText").toString(), u"0709"_s);

        m_recordings.qmlResetUnreadRecordingsCounter();
        QTRY_COMPARE(m_registry.unreadRecordingsCount(), 0);
        // The feed's UnreadCount sets both counters directly from its numbers.
        m_rig.rig.exchange.pushEvent(u"UnreadCount"_s, QJsonObject{{"recording", 6}, {"voicemail", 7}});
        QTRY_COMPARE(m_registry.unreadRecordingsCount(), 6);
        QTRY_COMPARE(m_registry.unreadVoicemailsCount(), 7);

        // Removes r2, the row at index 1, at once; the total drops with it.
        m_recordings.qmlRemoveRecording(m_registry.recordings()->at(1).objectCast<zov::recording>().data());
        QCOMPARE(ids(*m_registry.recordings()), (QStringList{u"r9"_s, u"r1"_s}));
        QCOMPARE(m_recordings.allRowsCount(), 2);
        QTRY_COMPARE(m_rig.mailbox.recordings().size(), 1);
        m_recordings.qmlRemoveAll();
        QCOMPARE(m_registry.recordings()->count(), 0);
        QCOMPARE(m_recordings.allRowsCount(), 50);
        QCOMPARE(m_registry.unreadRecordingsCount(), 0);
        QTRY_COMPARE(m_rig.mailbox.recordings().size(), 0);
    }

    // The feed's counts that cannot be read count none, and new arrivals count on from there:
    // a counter at -1 would hide the first arrival and wrap the badge's sum.
    void unreadableFeedCountsCountNone()
    {
        m_registry.setUnreadVoicemailsCount(4);
        m_registry.setUnreadRecordingsCount(4);
        m_rig.rig.exchange.pushEvent(
            u"UnreadCount"_s,
            QJsonObject{{"voicemail", u"many"_s}, {"recording", QJsonValue::Null}});
        // A non-numeric value and a null both set the counter to 0.
        QTRY_COMPARE(m_registry.unreadVoicemailsCount(), 0);
        QTRY_COMPARE(m_registry.unreadRecordingsCount(), 0);
        const QString when = u"2026-12-12T11:00:00Z"_s;
        m_rig.rig.exchange.pushEvent(
            u"VoicemailWaiting"_s, standInMailbox::voicemail(u"v10"_s, u"\"Nils\" <0709>"_s, 4, when));
        m_rig.rig.exchange.pushEvent(
            u"Recording"_s, standInMailbox::recording(u"r10"_s, u"Nils"_s, u"0709"_s, 5, when));
        // Each arrival adds one to the counter it reset.
        QTRY_COMPARE(m_registry.unreadVoicemailsCount(), 1);
        QTRY_COMPARE(m_registry.unreadRecordingsCount(), 1);
    }
};

QTEST_GUILESS_MAIN(tst_mailbox)
#include "tst_mailbox.moc"
