#include "chat.h"
#include "chatmessage.h"
#include "chats.h"
#include "contact.h"
#include "linkpreviews.h"
#include "managerrig.h"
#include "models.h"
#include "settings.h"
#include "websocket.h"
#include "../calls/callfakes.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

// A chat message's rich-text form and day label, and the link-preview fetcher against a page
// server on loopback (a second stand-in, which is not the service's origin).
class tst_chatmessages : public QObject
{
    Q_OBJECT

    zov::test::managerRig m_rig;
    zov::test::standInExchange m_pages;
    zov::test::fakeNotifier m_desktop;
    zov::websocket m_feed;
    zov::settings m_store;
    zov::models m_registry{m_rig.rest};
    zov::chats m_manager{m_rig.rest, m_registry, m_feed, m_store, m_desktop};
    QTemporaryDir m_cache;
    QSharedPointer<zov::chat> m_room;

    QString page(const QString &path) const { return m_pages.apiUrl().toString() + path; }

    // A message in the room holding the text, fetched; waits until every link has ended.
    QSharedPointer<zov::chatMessage> fetched(const QString &text, int fetches)
    {
        static int counter = 0;
        auto message = QSharedPointer<zov::chatMessage>::create();
        message->parseFromJSON({{"id", QString::number(++counter)}, {"message", text}});
        m_room->messages()->insert(0, message);
        QSignalSpy ended(m_manager.previews(), &zov::linkPreviews::fetchEnded);
        m_room->checkLinks(message);
        if (fetches == 0) {
            QTest::qWait(100);
            return ended.isEmpty() ? message : nullptr;
        }
        if (!QTest::qWaitFor([&] { return ended.size() >= fetches; }, 5000))
            return nullptr;
        return message;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_rig.started);
        QVERIFY(m_pages.start());
        QVERIFY(m_cache.isValid());
        m_manager.previews()->setFolder(m_cache.path());
        m_manager.previews()->setLimits({64 * 1024, 400ms, 3});
        m_room = QSharedPointer<zov::chat>::create();
        m_room->parseFromJSON({{"id", "r1"}, {"name", "Room"}});
        m_registry.chats()->append(m_room);

        const QByteArray good =
            "<html><head><meta property=\"og:title\" content=\"A title\"/>"
            "<meta name=x property=\"og:description\" content=\"<b>Said</b> &amp; done\"/>"
            "<meta property=\"og:site_name\" content=\"Site\"/>"
            "<meta property=\"og:image\" content=\"" +
            page(u"/picture.png"_s).toUtf8() + "\"/></head></html>";
        const auto html = [](const QByteArray &body, const QByteArray &type = "text/html") {
            zov::test::cannedReply reply;
            reply.headers = {{"Content-Type", type}};
            reply.body = body;
            return reply;
        };
        m_pages.setReply("GET", u"/good"_s, html(good, "text/html; charset=utf-8"));
        m_pages.setReply("GET", u"/untitled"_s,
                         html("<meta property=\"og:title\" content=\"Only a title\">"));
        m_pages.setReply("GET", u"/reversed"_s,
                         html("<meta content=\"T\" property=\"og:title\">"
                              "<meta content=\"D\" property=\"og:description\">"));
        m_pages.setReply("GET", u"/canonical"_s,
                         html("<meta property=\"og:title\" content=\"T\">"
                              "<meta property=\"og:description\" content=\"D\">"
                              "<meta property=\"og:url\" content=\"https://example.org/c\">"));
        m_pages.setReply("GET", u"/picture.png"_s, html("\x89PNG fake", "image/png"));
        m_pages.setReply("GET", u"/paper.pdf"_s, html("%PDF", "application/pdf"));
        m_pages.setReply("GET", u"/shouting"_s, html(good, "Text/HTML"));
        m_pages.setReply("GET", u"/huge"_s, html(good + QByteArray(200 * 1024, ' ')));
        m_pages.setReply("GET", u"/slow"_s,
                         zov::test::cannedReply::of(zov::test::cannedReply::kind::neverAnswer));
        zov::test::cannedReply toFile;
        toFile.status = 302;
        toFile.headers = {{"Location", "file:///etc/passwd"}};
        m_pages.setReply("GET", u"/to-file"_s, toFile);
        zov::test::cannedReply toGood = toFile;
        toGood.headers = {{"Location", page(u"/good"_s).toUtf8()}};
        m_pages.setReply("GET", u"/moved"_s, toGood);
    }

    void htmlForm_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("content");
        QTest::addColumn<QString>("html");
        QTest::newRow("entity quotes") << u"say &quot;hi&quot;"_s << u"say \"hi\""_s
                                       << u"say &quot;hi&quot;"_s;
        QTest::newRow("markup") << u"a < b <script>"_s << u"a < b <script>"_s
                                << u"a &lt; b &lt;script&gt;"_s;
        QTest::newRow("line break") << u"one\ntwo"_s << u"one\ntwo"_s << u"one<br/>two"_s;
        // A quote followed by ")" stays a quote and a parenthesis.
        QTest::newRow("quote and parenthesis")
            << u"(\"x\")"_s << u"(\"x\")"_s << u"(&quot;x&quot;)"_s;
        QTest::newRow("emoticons") << u":) ;-) :D"_s << u":) ;-) :D"_s
                                   << u"\U0001F642 \U0001F609 \U0001F600"_s;
    }

    void htmlForm()
    {
        QFETCH(QString, text);
        QFETCH(QString, content);
        QFETCH(QString, html);
        zov::chatMessage message;
        message.parseFromJSON({{"message", text}});
        QCOMPARE(message.content(), content);
        QCOMPARE(message.htmlContent(), html);
    }

    void linksAreMadeAfterEscaping()
    {
        zov::chatMessage message;
        message.parseFromJSON({{"message", u"see https://example.org/a?b=1 or mail x@y.se"_s}});
        // A mail address is a link too, opened in the mail program (never fetched).
        QCOMPARE(message.links(), (QStringList{u"https://example.org/a?b=1"_s, u"x@y.se"_s}));
        QVERIFY(message.htmlContent().contains(
            u"<a href=\"https://example.org/a?b=1\" target=\"_blank\">"_s));
        QVERIFY(message.htmlContent().contains(
            u"<a href=\"x@y.se\" target=\"_blank\">x@y.se</a>"_s));
    }

    void dayLabels_data()
    {
        QTest::addColumn<QDateTime>("created");
        QTest::addColumn<QString>("label");
        const QDateTime now(QDate(2025, 3, 6), QTime(16, 0));
        QTest::newRow("today") << QDateTime(now.date(), QTime(14, 5)) << u"14:05"_s;
        QTest::newRow("later today") << QDateTime(now.date(), QTime(23, 0)) << u"23:00"_s;
        QTest::newRow("future") << now.addDays(3) << u"16:00"_s;
        QTest::newRow("yesterday") << now.addDays(-1) << u"Yesterday"_s;
        QTest::newRow("older") << QDateTime(QDate(2025, 3, 3), QTime(9, 0))
                               << u"Mon March 3 2025"_s;
    }

    void dayLabels()
    {
        QFETCH(QDateTime, created);
        QFETCH(QString, label);
        zov::chatMessage::setClock([] { return QDateTime(QDate(2025, 3, 6), QTime(16, 0)); });
        zov::chatMessage message;
        message.parseFromJSON({{"created", created.toString(Qt::ISODate)}});
        zov::chatMessage::setClock({});
        QCOMPARE(message.sectionName(), label);
    }

    void initWithoutAContact()
    {
        zov::chatMessage message;
        message.init(u"gpt_1"_s, u"room"_s, u"nobody"_s, u"text"_s);
        QVERIFY(!message.contact());
        QCOMPARE(message.content(), u"text"_s);
        QVERIFY(message.created().isValid());
    }

    // What each answer of a page server adds to the message.
    void previews_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("fetches");
        QTest::addColumn<int>("previews");
        QTest::addColumn<int>("images");
        QTest::newRow("good page") << u"/good"_s << 2 << 1 << 0;
        QTest::newRow("no description") << u"/untitled"_s << 1 << 0 << 0;
        QTest::newRow("content before property") << u"/reversed"_s << 1 << 0 << 0;
        QTest::newRow("image") << u"/picture.png"_s << 1 << 0 << 1;
        QTest::newRow("pdf") << u"/paper.pdf"_s << 1 << 0 << 0;
        QTest::newRow("type in other case") << u"/shouting"_s << 1 << 0 << 0;
        QTest::newRow("huge page") << u"/huge"_s << 1 << 0 << 0;
        QTest::newRow("slow page") << u"/slow"_s << 1 << 0 << 0;
        QTest::newRow("redirect to a file") << u"/to-file"_s << 1 << 0 << 0;
        QTest::newRow("redirect to a page") << u"/moved"_s << 2 << 1 << 0;
    }

    void previews()
    {
        QFETCH(QString, path);
        QFETCH(int, fetches);
        QFETCH(int, previews);
        QFETCH(int, images);
        QElapsedTimer clock;
        clock.start();
        const auto message = fetched(u"look "_s + page(path) + u" now"_s, fetches);
        QVERIFY(message);
        QVERIFY(clock.elapsed() < 3000);
        QCOMPARE(message->webPreviews()->count(), previews);
        QCOMPARE(message->webImages()->count(), images);
        // No page gets the user's token: the page server is not the service.
        for (const auto &request : m_pages.requests())
            QVERIFY(!request.hasHeader("Authorization"));
        if (previews) {
            const auto preview = message->webPreviews()->at(0).objectCast<zov::webPreview>();
            QCOMPARE(preview->title(), u"A title"_s);
            QCOMPARE(preview->description(), u"<b>Said</b> &amp; done"_s);
            QCOMPARE(preview->siteName(), u"Site"_s);
            // The picture is loaded under the same limits into the cache.
            QTRY_VERIFY(preview->imageFile().startsWith(u"file://"_s));
            QVERIFY(preview->imageFile().contains(m_cache.path()));
        }
        if (images) {
            const auto image = message->webImages()->at(0).objectCast<zov::webImage>();
            QCOMPARE(image->url(), page(path));
            QVERIFY(image->source().startsWith(u"file://"_s));
        }
    }

    // The same picture linked again is stored anew while the chat view may be reading the
    // earlier copy (pictures are read in a thread of their own): that reader still gets the
    // earlier picture whole, never the start of one and the end of the other, which does not
    // decode.
    void pictureReadWhileStoredAgainStaysWhole()
    {
        const auto picture = [](char fill, int size) {
            zov::test::cannedReply reply;
            reply.headers = {{"Content-Type", "image/png"}};
            reply.body = QByteArray(size, fill);
            return reply;
        };
        m_pages.setReply("GET", u"/again.png"_s, picture('a', 4096));
        const auto first = fetched(page(u"/again.png"_s), 1);
        QVERIFY(first);
        QCOMPARE(first->webImages()->count(), 1);
        const QString file =
            QUrl(first->webImages()->at(0).objectCast<zov::webImage>()->source()).toLocalFile();
        QFile reading(file);
        QVERIFY(reading.open(QIODevice::ReadOnly));
        QByteArray read = reading.read(1024);

        m_pages.setReply("GET", u"/again.png"_s, picture('b', 2048));
        const auto second = fetched(page(u"/again.png"_s), 1);
        QVERIFY(second);
        QCOMPARE(second->webImages()->count(), 1);
        read += reading.readAll();
        QCOMPARE(read, QByteArray(4096, 'a'));
        // The new copy is whole as well.
        QFile stored(file);
        QVERIFY(stored.open(QIODevice::ReadOnly));
        QCOMPARE(stored.readAll(), QByteArray(2048, 'b'));
    }

    void ogUrlNamesThePreview()
    {
        const auto message = fetched(page(u"/canonical"_s), 1);
        QVERIFY(message);
        QCOMPARE(message->webPreviews()->count(), 1);
        QCOMPARE(message->webPreviews()->at(0)->id(), u"https://example.org/c"_s);
    }

    // The card opens its address, so a page's own address of another scheme is not taken.
    void ogUrlOfAnotherSchemeIsNotTaken()
    {
        zov::webPreview preview(u"https://example.org/p"_s);
        preview.parseFromXml(u"<meta property=\"og:url\" content=\"javascript:alert(1)\">"_s);
        QCOMPARE(preview.url(), u"https://example.org/p"_s);
        QCOMPARE(preview.id(), u"https://example.org/p"_s);
    }

    void onlyWebLinksAreFetched()
    {
        m_pages.clearRequests();
        const auto message =
            fetched(u"ftp://127.0.0.1/x mailto:a@b.se file:///etc/passwd x@y.se"_s, 0);
        QVERIFY(message);
        QCOMPARE(m_pages.requests().size(), 0);
    }

    void removedRoomGetsNothing()
    {
        auto gone = QSharedPointer<zov::chat>::create();
        gone->parseFromJSON({{"id", "gone"}});
        auto message = QSharedPointer<zov::chatMessage>::create();
        message->parseFromJSON({{"id", "m"}, {"message", page(u"/good"_s)}});
        gone->messages()->append(message);
        QSignalSpy ended(m_manager.previews(), &zov::linkPreviews::fetchEnded);
        gone->checkLinks(message);
        QTRY_COMPARE(ended.size(), 1);
        QCOMPARE(message->webPreviews()->count(), 0);
    }
};

QTEST_GUILESS_MAIN(tst_chatmessages)
#include "tst_chatmessages.moc"
