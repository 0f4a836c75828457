/*
 * Tests the gpt assistant end to end against a local completions endpoint and the rig's exchange,
 * which logs its token usage. Each case gets a fresh models registry installed as every room's
 * environment, with the own user 101_user registered in it. It also gets a gpt built with a
 * permission callback and an avatar callback, pointed at the local endpoint and given an
 * AES-encrypted token. ask() drives qmlSendMessage and waits for the room's typing contact to
 * clear. The completions handler replies with whatever m_answer holds at that moment, so a case
 * sets m_answer before asking. contents() and lastRequest() read back what the room shows and what
 * was posted.
 */
#include "aes.h"
#include "avatar.h"
#include "chat.h"
#include "chatmessage.h"
#include "contact.h"
#include "gpt.h"
#include "managerrig.h"
#include "models.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>
#include <QUrlQuery>

using namespace Qt::Literals::StringLiterals;

// The AI assistant against a stand-in completions service on loopback (and the stand-in
// exchange for its usage line): its room, the questions with their history, the answers and
// the limits.
class tst_gpt : public QObject
{
    Q_OBJECT

    zov::test::managerRig m_rig;
    // Serves /v1/chat/completions on loopback; its handler, installed once in initTestCase, reads
    // m_answer on every request.
    zov::test::standInExchange m_completions;
    std::unique_ptr<zov::models> m_registry;
    std::unique_ptr<gpt> m_assistant;
    // Read by the permission callback handed to gpt in init, so a case can change it before
    // calling init on the assistant.
    bool m_permitted = true;
    // Body returned for each completions POST; init resets it to a plain "Fine." answer.
    QJsonObject m_answer;

    zov::chat *room() { return m_assistant->room().data(); }
    QStringList contents()
    {
        QStringList out;
        // The messages model yields the newest first, so prepending gives oldest-first order with
        // the welcome message at index 0.
        for (const auto &item : room()->messages()->items())
            out.prepend(item.objectCast<zov::chatMessage>()->content());
        return out;
    }
    QJsonObject lastRequest() const
    {
        // Parses the body of the most recent completions POST recorded since the last
        // clearRequests.
        return QJsonDocument::fromJson(
                   m_completions.requests("POST", u"/v1/chat/completions"_s).constLast().body)
            .object();
    }
    static QJsonObject answer(const QString &content)
    {
        // Smallest reply shape the assistant reads: one choice carrying an assistant message with
        // the given content.
        return {{"choices",
                 QJsonArray{QJsonObject{{"message", QJsonObject{{"role", "assistant"},
                                                                {"content", content}}}}}}};
    }
    void ask(const QString &question)
    {
        const int before = room()->messages()->count();
        m_assistant->qmlSendMessage(room(), question);
        // The typing contact is set during qmlSendMessage itself, before any reply arrives, so
        // this check needs no waiting.
        QVERIFY(room()->writtingContact());
        // Cleared once the reply, or a failed one, has been handled; QTRY polls the event loop
        // until then.
        QTRY_VERIFY(!room()->writtingContact());
        // At least the question is added; failed replies add no answer, so the count can stay at
        // before + 1.
        QVERIFY(room()->messages()->count() >= before + 1);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_rig.started);
        QVERIFY(m_completions.start());
        m_completions.setHandler("POST", u"/v1/chat/completions"_s,
                                 [this](const zov::test::recordedRequest &) {
                                     // Returns m_answer as JSON whatever the request contained, so
                                     // cases never install handlers of their own.
                                     return zov::test::cannedReply::json(m_answer);
                                 });
        // Answers usage reports with an empty object so the assistant's stats post completes.
        m_rig.exchange.setReply("POST", u"/user/log/stats"_s,
                                zov::test::cannedReply::json(QJsonObject{}));
    }

    void init()
    {
        // The old assistant goes first so it is destroyed while the registry it was given still
        // exists.
        m_assistant.reset();
        m_registry = std::make_unique<zov::models>(m_rig.rest);
        // What the chats manager gives every room in the program.
        zov::chat::setEnvironment({&m_rig.rest, m_registry.get(), nullptr, {}});
        auto own = QSharedPointer<zov::contact>::create();
        own->setId(QStringLiteral("101_user"));
        own->parseFromJSON({{"id", "101"}, {"name", "Anna"}});
        m_registry->contactsModel()->master()->append(own);
        // The own contact is appended before setOwnUser, whose result is verified, so the id
        // resolves.
        QVERIFY(m_registry->setOwnUser(u"101_user"_s));
        m_permitted = true;
        m_answer = answer(u"Fine."_s);
        m_assistant = std::make_unique<gpt>(
            gpt::services{&m_rig.rest, m_registry.get(), [this] { return m_permitted; },
                          [] { return u"/images/GptAvatar.png"_s; }});
        m_assistant->setApiUrl(m_completions.apiUrl());
        m_assistant->setPassphrase(u"a passphrase"_s);
        // Encrypted with the same passphrase as set above, so configured() holds;
        // emptyOrUnconfiguredSendsNothing breaks this pairing on purpose.
        m_assistant->setToken(aes(u"a passphrase"_s).encrypt("sk-test-123"));
        QVERIFY(m_assistant->configured());
        // Clears requests from earlier cases so each case counts only its own.
        m_completions.clearRequests();
        m_rig.exchange.clearRequests();
    }

    void roomIsFirstAndNeverPilesUp()
    {
        // An unrelated room added first shows that init puts the assistant's room at index 0
        // rather than appending it.
        m_registry->chats()->append(QSharedPointer<zov::chat>::create());
        m_assistant->init();
        // A second init must neither add a room, nor a second assistant contact, nor another
        // welcome message.
        m_assistant->init(); // a reconnection
        QCOMPARE(m_registry->chats()->count(), 2);
        QCOMPARE(m_registry->chats()->at(0)->id(), QString::fromLatin1(gpt::chatId));
        QVERIFY(room()->isBot());
        QCOMPARE(room()->members()->count(), 1);
        int assistants = 0;
        for (const auto &item : m_registry->contactsModel()->master()->items())
            assistants += item->id() == QLatin1String(gpt::userId);
        QCOMPARE(assistants, 1);
        // The assistant's contact is hidden from the contact lists and wears the style's picture.
        QVERIFY(m_assistant->assistant()->isHidden());
        QCOMPARE(m_assistant->assistant()->folderPriority(), 3);
        QVERIFY(m_assistant->assistant()->selectedAvatar()->cacheUrl().endsWith(
            u"/images/GptAvatar.png"_s));
        QCOMPARE(room()->messages()->count(), 1);
        QVERIFY(contents().constFirst().startsWith(u"Hi and welcome to the AI Assistant."_s));
        QCOMPARE(room()->messages()->at(0).objectCast<zov::chatMessage>()->contact(),
                 m_assistant->assistant());
    }

    void notPermittedMakesNoRoom()
    {
        m_permitted = false;
        m_assistant->init();
        QCOMPARE(m_registry->chats()->count(), 0);
        QVERIFY(!m_assistant->room());
    }

    void questionAndAnswer()
    {
        m_assistant->init();
        // The code fence shows in the room without its backticks ("Use this:\ncpp\nint x;\n")
        // while history keeps the raw text.
        m_answer = answer(u"Use this:\n```cpp\nint x;\n```"_s);
        m_answer.insert(u"usage", QJsonObject{{"total_tokens", 57}});
        // Surrounding spaces are trimmed: both the posted content and the room show "How?".
        ask(u"  How?  "_s);
        const auto request = m_completions.requests("POST", u"/v1/chat/completions"_s);
        QCOMPARE(request.size(), 1);
        QCOMPARE(request.constFirst().header("Authorization"), "Bearer sk-test-123"_ba);
        QCOMPARE(request.constFirst().header("Content-Type"), "application/json"_ba);
        // Exactly the model and a single user turn are posted: no system prompt and no other
        // fields.
        QCOMPARE(lastRequest(), (QJsonObject{{"model", "gpt-4o"},
                                             {"messages", QJsonArray{QJsonObject{
                                                              {"role", "user"},
                                                              {"content", "How?"}}}}}));
        QCOMPARE(contents().mid(1), (QStringList{u"How?"_s, u"Use this:\ncpp\nint x;\n"_s}));
        QCOMPARE(room()->messages()->at(1).objectCast<zov::chatMessage>()->contact(),
                 m_registry->ownUser());
        // The history keeps the answer as received.
        QCOMPARE(m_assistant->history().constLast().content, u"Use this:\n```cpp\nint x;\n```"_s);
        QCOMPARE(m_assistant->responsesCount(), 1);
        // Every message has its own id, and the newest links to the one before.
        QCOMPARE(room()->messages()->findIndex(room()->messages()->at(1)->id()), 1);
        QCOMPARE(room()->messages()->at(0).objectCast<zov::chatMessage>()->prevMessage(),
                 room()->messages()->at(1));
        // The usage report is posted asynchronously after the answer, hence QTRY; its form-encoded
        // text field carries user id 101 and the 57 tokens.
        QTRY_COMPARE(m_rig.exchange.requests("POST", u"/user/log/stats"_s).size(), 1);
        QCOMPARE(QUrlQuery(QString::fromUtf8(
                               m_rig.exchange.requests("POST", u"/user/log/stats"_s)[0].body))
                     .queryItemValue(u"text"_s, QUrl::FullyDecoded),
                 u"chatgpt: userId - 101, tokens used - 57"_s);
    }

    void historyKeepsTheTenNewest()
    {
        m_assistant->init();
        // Six rounds: before question 6 is sent, history holds q1..a5 (ten entries) plus q6 makes
        // eleven, and keeping the ten newest drops q1.
        for (int i = 1; i <= 6; ++i) {
            m_answer = answer(u"answer %1"_s.arg(i));
            ask(u"question %1"_s.arg(i));
        }
        const QJsonArray sent = lastRequest().value(u"messages").toArray();
        QCOMPARE(sent.size(), 10);
        // The oldest entry gone is the first question; its answer leads now.
        QCOMPARE(sent.at(0).toObject().value(u"content").toString(), u"answer 1"_s);
        QCOMPARE(sent.at(9).toObject().value(u"content").toString(), u"question 6"_s);
    }

    // Only answers use up the conversation: an error, a reply without choices or with only the
    // usage adds nothing and is not counted.
    void failuresAreNotCounted_data()
    {
        QTest::addColumn<QJsonObject>("reply");
        QTest::newRow("error") << QJsonObject{{"error", QJsonObject{{"message", "quota"}}}};
        QTest::newRow("usage only") << QJsonObject{{"usage", QJsonObject{{"total_tokens", 5}}}};
        QTest::newRow("no content")
            << QJsonObject{{"choices", QJsonArray{QJsonObject{{"message", QJsonObject{}}}}}};
    }

    void failuresAreNotCounted()
    {
        QFETCH(QJsonObject, reply);
        m_assistant->init();
        m_answer = reply;
        ask(u"question"_s);
        // Welcome message plus the question: nothing is shown for the failed reply.
        QCOMPARE(room()->messages()->count(), 2);
        QCOMPARE(m_assistant->responsesCount(), 0);
    }

    void onlyTheFirstChoiceIsShown()
    {
        m_assistant->init();
        m_answer = answer(u"first"_s);
        QJsonArray choices = m_answer.value(u"choices").toArray();
        // A second choice is appended to the same reply; only the first one may reach the room.
        choices.append(answer(u"second"_s).value(u"choices").toArray().at(0));
        m_answer.insert(u"choices", choices);
        ask(u"q"_s);
        QCOMPARE(contents().constLast(), u"first"_s);
    }

    void emptyOrUnconfiguredSendsNothing()
    {
        m_assistant->init();
        // Whitespace-only input is dropped before anything is added, so only the welcome message
        // remains.
        m_assistant->qmlSendMessage(room(), u" \n "_s);
        QCOMPARE(room()->messages()->count(), 1);
        // A passphrase that no longer matches the token's encryption makes decryption fail, which
        // configured() reports.
        m_assistant->setPassphrase(u"wrong"_s);
        m_assistant->setToken(aes(u"a passphrase"_s).encrypt("sk-test-123"));
        QVERIFY(!m_assistant->configured());
        m_assistant->qmlSendMessage(room(), u"hello"_s);
        // Unconfigured, the question is still shown, followed by a local notice instead of a
        // request.
        QCOMPARE(contents().mid(1), (QStringList{u"hello"_s,
                                    u"The AI assistant is not configured on this installation."_s}));
        // Gives any asynchronous request time to arrive before asserting that none was recorded.
        QTest::qWait(50);
        QCOMPARE(m_completions.requests().size(), 0);
    }

    void clearAlwaysSignals()
    {
        // A fresh assistant with a count already at 0 still emits on clear.
        QSignalSpy changed(m_assistant.get(), &gpt::responsesCountChanged);
        m_assistant->clear();
        QCOMPARE(changed.size(), 1);
        QCOMPARE(m_assistant->responsesCount(), 0);
    }
};

QTEST_GUILESS_MAIN(tst_gpt)
#include "tst_gpt.moc"
