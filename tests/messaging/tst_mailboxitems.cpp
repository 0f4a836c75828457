/*
 * Builds voicemail and recording items directly and checks what they read from the three JSON
 * shapes (a personal voicemail, the ticket list keyed by ticket id and the ticket feed), how they
 * download WAV data into the cache or into a chosen file, and how ticket changes are sent and
 * taken back. Items made through personal() and shared() get a mailboxLinks tying them to the
 * rig's REST client and the registry, so they can send requests and move the registry's counters;
 * items built from a mailbox id alone are used here only for parsing. initTestCase registers the
 * own user 101 and stores ticket k1 with a voicemail attachment, which shared(), the download
 * tests and the change tests read.
 */
#include "contact.h"
#include "mailboxrig.h"
#include "models.h"
#include "recording.h"
#include "utility.h"
#include "voicemail.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using zov::Ticket;
using zov::test::standInMailbox;

// The voicemail and recording items: what they read from the three shapes of the service, their
// downloads against the stand-in and the ticket requests whose refusals they take back.
class tst_mailboxItems : public QObject
{
    Q_OBJECT

    zov::test::mailboxRig m_rig;
    zov::models m_registry{m_rig.rig.rest};
    zov::mailboxLinks m_links{&m_rig.rig.rest, &m_registry, nullptr};

    // Makes a linked item from the mailbox's personal voicemail shape, unread unless told
    // otherwise.
    QSharedPointer<zov::voicemail> personal(const QString &id, bool unread = true)
    {
        auto item = QSharedPointer<zov::voicemail>::create(u"m1"_s, m_links);
        item->parseFromJSON(standInMailbox::voicemail(id, u"\"Anna\" <0701>"_s, 10,
                                                      u"2026-12-01T10:00:00Z"_s, unread));
        return item;
    }

    QSharedPointer<zov::voicemail> shared(const QString &ticketId)
    {
        // Reads the ticket as the mailbox stores it through the feed parser, so its fields come
        // from what initTestCase added.
        auto item = QSharedPointer<zov::voicemail>::create(u"m1"_s, m_links);
        item->parseFromTicketWsJSON(
            m_rig.mailbox.tickets().value(ticketId).toObject());
        return item;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_rig.rig.started);
        auto own = QSharedPointer<zov::contact>::create();
        own->setId(QStringLiteral("101_user"));
        own->parseFromJSON(QJsonObject{{"id", 101}, {"name", "Anna"}, {"surname", "Berg"}});
        m_registry.contactsModel()->master()->append(own);
        QVERIFY(m_registry.setOwnUser(u"101_user"_s));
        m_rig.mailbox.addTicket(standInMailbox::ticket(
            u"k1"_s, u"added"_s,
            standInMailbox::voicemail(u"sv1"_s, u"\"Kim\" <0702>"_s, 5, u"2026-12-02T08:00:00Z"_s)));
    }

    void callerIds_data()
    {
        QTest::addColumn<QString>("callerId");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("containsName");
        QTest::newRow("name and number") << "\"Anna\" <0701>" << "Anna" << "0701" << true;
        // A name equal to the number gives an empty, not null, name that does not count as a
        // remote name.
        QTest::newRow("number as the name") << "\"0701\" <0701>" << "" << "0701" << false;
        // Without angle brackets neither part is read: both come back null.
        QTest::newRow("bare number") << "0701" << QString() << QString() << false;
        // The name missing is read but does not count as a remote name.
        QTest::newRow("missing, lower case") << "\"missing\" <0701>" << "missing" << "0701" << false;
        QTest::newRow("unclosed quote") << "\"Anna <0701>" << QString() << "0701" << false;
        QTest::newRow("quote at the end") << "<0701> \"" << QString() << "0701" << false;
        QTest::newRow("empty") << "" << QString() << QString() << false;
    }
    void callerIds()
    {
        QFETCH(QString, callerId);
        QFETCH(QString, name);
        QFETCH(QString, number);
        QFETCH(bool, containsName);
        const auto [readName, readNumber] = zov::voicemail::parseCallerId(callerId);
        QCOMPARE(readName, name);
        // Also checks null against empty, which QCOMPARE on strings alone does not tell apart.
        QCOMPARE(readName.isNull(), name.isNull());
        QCOMPARE(readNumber, number);
        zov::voicemail item(u"m1"_s);
        item.parseFromJSON(QJsonObject{{"callerid", callerId}});
        QCOMPARE(item.containsRemoteName(), containsName);
        // Without a remote name the number is shown instead.
        QCOMPARE(item.remoteNameOrNumber(), containsName ? name : number);
        QVERIFY(containsName || item.remoteName().isEmpty());
    }

    void foldersAndStates_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<bool>("unread");
        QTest::addColumn<QString>("state");
        QTest::addColumn<Ticket::Enum>("ticketState");
        QTest::newRow("inbox, new") << "INBOX" << true << "added" << Ticket::Added;
        // The folder is matched without regard to case, while ticket states must be lower case:
        // "Closed" reads as Unknown.
        QTest::newRow("inbox lower case, in progress") << "inbox" << true << "inprogress" << Ticket::InProgress;
        QTest::newRow("old, closed") << "Old" << false << "closed" << Ticket::Closed;
        QTest::newRow("other case, unknown") << "Old" << false << "Closed" << Ticket::Unknown;
    }
    void foldersAndStates()
    {
        QFETCH(QString, folder);
        QFETCH(bool, unread);
        QFETCH(QString, state);
        QFETCH(Ticket::Enum, ticketState);
        zov::voicemail item(u"m1"_s);
        item.parseFromJSON(QJsonObject{{"folder", folder}});
        QCOMPARE(item.unread(), unread);
        item.parseFromTicketWsJSON(QJsonObject{{"cms_ticket_state", state}});
        QCOMPARE(item.ticketState(), ticketState);
        QCOMPARE(zov::voicemail::ticketStateText(ticketState),
                 ticketState == Ticket::Unknown ? QString() : state);
    }

    void ticketNotes_data()
    {
        QTest::addColumn<QJsonObject>("notes");
        QTest::addColumn<QString>("text");
        const QJsonObject by = {{"pbx_user_id", "102"}};
        auto note = [&by](const QString &text) {
            QJsonObject one = by;
            one.insert(u"text", text);
            return one;
        };
        // Keys are compared as numbers, so "10" beats "2" even though it sorts lower as text.
        QTest::newRow("largest number") << QJsonObject{{"0", note("a")}, {"2", note("b")}, {"10", note("c")}} << "c";
        QTest::newRow("no numbers") << QJsonObject{{"x", note("a")}} << "kept";
        QTest::newRow("no author") << QJsonObject{{"0", QJsonObject{{"pbx_user_id", QJsonValue::Null}, {"text", "a"}}}} << "kept";
        QTest::newRow("empty") << QJsonObject{} << "kept";
    }
    void ticketNotes()
    {
        QFETCH(QJsonObject, notes);
        QFETCH(QString, text);
        zov::voicemail item(u"m1"_s);
        // A first parse sets "kept", so the rows that find no usable note can show that the
        // earlier text stays.
        item.parseFromTicketWsJSON(QJsonObject{{"message", QJsonObject{{"0", QJsonObject{{"pbx_user_id", "1"}, {"text", "kept"}}}}}});
        item.parseFromTicketWsJSON(QJsonObject{{"message", notes}});
        QCOMPARE(item.ticketMessageText(), text);
    }

    // The ticket's day heads the section, the attachment's time is the voicemail's; a ticket
    // without a voicemail attachment is invalid data.
    void ticketShapes()
    {
        zov::voicemail item(u"m1"_s);
        QJsonObject ticket = standInMailbox::ticket(
            u"k9"_s, u"inprogress"_s,
            standInMailbox::voicemail(u"sv9"_s, u"\"Kim\" <0702>"_s, 7, u"2026-12-03T12:00:00Z"_s),
            u"101"_s);
        // The ticket gets its own day, apart from the attachment's time, to show which one each
        // field takes.
        ticket.insert(u"added_utc", u"2026-11-30T12:00:00Z"_s);
        // The list shape is an object keyed by ticket id.
        item.parseFromTicketJSON(QJsonObject{{"k9", ticket}});
        QCOMPARE(item.ticketId(), u"k9"_s);
        QCOMPARE(item.id(), u"sv9"_s);
        QCOMPARE(item.attachmentId(), u"ak9"_s);
        QCOMPARE(item.added(), QDateTime::fromString(u"2026-12-03T12:00:00Z"_s, Qt::ISODate));
        QCOMPARE(item.sectionName(), QDateTime::fromString(u"2026-11-30T12:00:00Z"_s, Qt::ISODate)
                                         .toLocalTime()
                                         .toString(u"ddd MMMM d yyyy"_s));
        // Owner 101 matches the registered user, so the owner resolves to the registry's own user.
        QCOMPARE(item.ticketOwner(), m_registry.ownUser());
        QVERIFY(item.isValid());

        zov::voicemail bare(u"m1"_s);
        // Built without a voicemail attachment: the item is invalid, with no id and no owner.
        bare.parseFromTicketWsJSON(standInMailbox::ticket(u"k8"_s, u"added"_s, {}));
        QVERIFY(!bare.isValid());
        QVERIFY(bare.id().isEmpty());
        QVERIFY(!bare.ticketOwner());
    }

    void downloads_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<int>("how"); // 0 good, 1 truncated, 2 refused
        QTest::addColumn<bool>("written");
        QTest::newRow("good") << "v1" << 0 << true;
        QTest::newRow("truncated") << "v2" << 1 << false;
        QTest::newRow("refused") << "v3" << 2 << false;
        // An id with "../" still lands in the cache folder, as the path check below shows.
        QTest::newRow("id leaving the folder") << "../../escape" << 0 << true;
    }
    void downloads()
    {
        QFETCH(QString, id);
        QFETCH(int, how);
        QFETCH(bool, written);
        const QString route = u"/mailbox/m1/voicemail/<arg>/wav"_s;
        if (how == 1) {
            auto cut = zov::test::cannedReply::of(zov::test::cannedReply::kind::truncate);
            cut.body = standInMailbox::wav(1500);
            // A cut-off body of a valid WAV, so the download fails while data does arrive.
            m_rig.rig.exchange.setReply("GET", route, cut);
        }
        else if (how == 2)
            m_rig.rig.exchange.setReply("GET", route, zov::test::cannedReply::json(QJsonObject{}, 500));
        auto item = personal(id);
        // The cached file is removed first so that its presence afterwards comes from this
        // download alone.
        QFile::remove(item->cacheFile());
        QVERIFY(QFileInfo(item->cacheFile()).absolutePath() == QDir(zov::utility::cacheDir()).absolutePath());
        QSignalSpy finished(item.data(), &zov::voicemail::downloadFinished);
        // The flag is raised before the call so that the wait below sees it drop when the download
        // ends.
        item->setDownloading(true);
        item->download(true);
        QTRY_VERIFY(!item->downloading());
        QCOMPARE(finished.size(), written ? 1 : 0);
        QCOMPARE(QFile::exists(item->cacheFile()), written);
        if (written) {
            // The first argument is true for a download into the cache, the second is the file
            // written.
            QCOMPARE(finished.at(0).at(0).toBool(), true);
            QCOMPARE(finished.at(0).at(1).toString(), item->cacheFile());
            QFile file(item->cacheFile());
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), standInMailbox::wav(1500));
        }
        m_rig.mailbox.serve();
    }

    // A chosen file is written there; a shared voicemail downloads its attachment; a target that
    // cannot be written gives no signal.
    void downloadTargets()
    {
        QTemporaryDir folder;
        auto item = shared(u"k1"_s);
        QSignalSpy finished(item.data(), &zov::voicemail::downloadFinished);
        const QString chosen = folder.filePath(u"saved.wav"_s);
        // Downloading to a chosen URL reports false as its first argument and fetches the ticket's
        // attachment instead of the personal WAV route.
        item->download(false, QUrl::fromLocalFile(chosen));
        QTRY_COMPARE(finished.size(), 1);
        QCOMPARE(finished.at(0).at(0).toBool(), false);
        QCOMPARE(finished.at(0).at(1).toString(), chosen);
        QCOMPARE(QFileInfo(chosen).size(), standInMailbox::wav(1200).size());
        QCOMPARE(m_rig.requests("GET", u"/user/cms/ticket/attachment/ak1/download"_s).size(), 1);

        m_rig.answered.clear();
        // The request is answered, but the file cannot be written, so no second signal follows.
        item->download(false, QUrl::fromLocalFile(folder.filePath(u"no/such/folder/x.wav"_s)));
        QVERIFY(m_rig.answeredOnce(u"/user/cms/ticket/attachment/ak1/download"_s));
        QCOMPARE(finished.size(), 1);

        zov::recording record(m_links);
        record.parseFromJSON(standInMailbox::recording(u"r/1"_s, u""_s, u"0703"_s, 9, u"2026-12-01T10:00:00Z"_s));
        // With an empty name the recording shows its number as the remote name.
        QCOMPARE(record.remoteName(), u"0703"_s);
        QVERIFY(!record.containsRemoteName());
        QSignalSpy recorded(&record, &zov::recording::downloadFinished);
        record.download(true);
        QTRY_COMPARE(recorded.size(), 1);
        // The slash in the id becomes an underscore in the cache file name: r/1 gives
        // recording_r_1.wav.
        QCOMPARE(recorded.at(0).at(1).toString(), zov::utility::cacheDir() + u"/recording_r_1.wav"_s);
    }

    // Only an unread voicemail lowers the counter, never below 0.
    void markAsRead_data()
    {
        QTest::addColumn<bool>("unread");
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("after");
        QTest::newRow("unread") << true << 3 << 2;
        QTest::newRow("already read") << false << 3 << 3;
        QTest::newRow("counter at 0") << true << 0 << 0;
    }
    void markAsRead()
    {
        QFETCH(bool, unread);
        QFETCH(int, before);
        QFETCH(int, after);
        m_registry.setUnreadVoicemailsCount(before);
        auto item = personal(u"v5"_s, unread);
        m_rig.answered.clear();
        item->markAsRead();
        // markAsRead asks /unread/voicemail/<id> and moves the item to the folder Old whether or
        // not it was unread.
        QVERIFY(m_rig.answeredOnce(u"/unread/voicemail/v5"_s));
        QCOMPARE(item->folder(), u"Old"_s);
        QCOMPARE(m_registry.unreadVoicemailsCount(), after);
    }

    // Notes, states and owners: what the service refuses is taken back, and an unchanged value
    // sends nothing.
    void ticketChanges_data()
    {
        QTest::addColumn<bool>("refused");
        QTest::newRow("refused") << true;
        QTest::newRow("taken") << false;
    }
    void ticketChanges()
    {
        QFETCH(bool, refused);
        if (refused) {
            const auto no = zov::test::cannedReply::json(QJsonObject{}, 403);
            // 403 for every ticket PATCH and note POST, so each change below is refused.
            m_rig.rig.exchange.setReply("PATCH", u"/user/cms/ticket/<arg>"_s, no);
            m_rig.rig.exchange.setReply("POST", u"/user/cms/ticket/<arg>/message"_s, no);
        }
        auto item = shared(u"k1"_s);
        QSignalSpy failed(item.data(), &zov::voicemail::ticketChangeFailed);
        const QString path = u"/user/cms/ticket/k1"_s;
        const auto patches = m_rig.requests("PATCH", path).size();
        const auto messages = m_rig.requests("POST", path + u"/message"_s).size();
        // Values equal to the current ones send nothing, which is why the counts below grow by
        // exactly one.
        item->setTicketState(Ticket::Added); // unchanged
        item->addTicketMessage(QString());   // unchanged
        item->setTicketState(Ticket::InProgress);
        item->addTicketMessage(u"Called back & done"_s);
        // Changes show on the item at once, before the service answers.
        QCOMPARE(item->ticketState(), Ticket::InProgress);
        QCOMPARE(item->ticketMessageText(), u"Called back & done"_s);
        QTRY_COMPARE(m_rig.requests("PATCH", path).size(), patches + 1);
        QCOMPARE(m_rig.requests("PATCH", path).constLast().body, QByteArray("cms_ticket_state=inprogress"));
        QTRY_COMPARE(m_rig.requests("POST", path + u"/message"_s).size(), messages + 1);
        QCOMPARE(m_rig.requests("POST", path + u"/message"_s).constLast().body,
                 QByteArray("text=Called%20back%20%26%20done&pbx_user_id=101"));
        item->assignTicket(true);
        QTRY_COMPARE(m_rig.requests("PATCH", path).size(), patches + 2);
        QCOMPARE(m_rig.requests("PATCH", path).constLast().body, QByteArray("owner_user_id=101"));
        if (refused) {
            item->quickCloseRequest();
            // Each refusal is told, naming the voicemail, the note that was not saved with it.
            QTRY_COMPARE(failed.size(), 4);
            QCOMPARE(item->ticketState(), Ticket::Added);
            QCOMPARE(item->ticketMessageText(), QString());
            QVERIFY(!item->ticketOwner());
            QStringList told;
            for (const QList<QVariant> &failure : failed)
                told << failure.at(0).toString() + u'|' + failure.at(1).toString();
            // Sorted because the answers can come back in any order.
            told.sort();
            QCOMPARE(told,
                     QStringList({u"The note on the voicemail from Kim could not be saved.|"
                                  u"Called back & done"_s,
                                  u"The status of the voicemail from Kim could not be changed.|"_s,
                                  u"The voicemail from Kim could not be assigned to you.|"_s,
                                  u"The voicemail from Kim could not be closed.|"_s}));
        } else {
            QTRY_COMPARE(item->ticketOwner(), m_registry.ownUser());
            QCOMPARE(failed.size(), 0);
            item->quickCloseRequest();
            QTRY_COMPARE(m_rig.requests("PATCH", path).size(), patches + 3);
            // Quick Close sends the closed state and the own user as owner in one PATCH.
            QCOMPARE(m_rig.requests("PATCH", path).constLast().body,
                     QByteArray("cms_ticket_state=closed&owner_user_id=101"));
            // The details bring the service's state back.
            item->requestTicketDetails();
            QTRY_COMPARE(item->ticketState(), Ticket::Closed);
            QCOMPARE(item->ticketMessageText(), u"Called back & done"_s);
        }
        m_rig.mailbox.serve();
    }
};

QTEST_GUILESS_MAIN(tst_mailboxItems)
#include "tst_mailboxitems.moc"
