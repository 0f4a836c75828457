/*
 * Runs the AI assistant chat. It places a hidden contact and a pinned bot room in the app's
 * models, posts questions as chat-completion requests, and adds the answers back as room messages.
 * configure sets the passphrase before the token, because setToken deciphers the token with that
 * passphrase. Each question and each answer is added to m_history, which is capped and sent in
 * full with every request. Every reply of the object's network manager ends in parseResponse,
 * which logs token usage, records and shows the first choice, clears the typing indicator and
 * counts answers.
 */
#include "gpt.h"

#include "aes.h"
#include "chat.h"
#include "chatmessage.h"
#include "configuration.h"
#include "contact.h"
#include "models.h"
#include "restapimanager.h"
#include "serviceaddress.h"
#include "utility.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace {
QString welcomeText()
{
    // The text is translated and built on the first call only; later calls return the same string.
    static const QString text =
        gpt::tr("Hi and welcome to the AI Assistant. Please write a question below to get "
                "started!") +
        QStringLiteral("\n\n") +
        gpt::tr("We do not guarantee that the information provided by this AI assistant is "
                "accurate, complete, or up-to-date and take no responsibility for any losses or "
                "damages incurred through the use of this AI assistant. By using the AI "
                "assistant, you agree to this.");
    return text;
}
} // namespace

gpt::gpt(QObject *parent)
    : gpt(services{}, parent)
{}

gpt::gpt(const services &with, QObject *parent)
    : QObject(parent)
    , m_with(with)
{
    // Every reply of this manager, failed ones included, goes to parseResponse.
    connect(&m_network, &QNetworkAccessManager::finished, this, &gpt::parseResponse);
}

void gpt::configure()
{
    setApiUrl(QUrl(zov::configuration::value(QStringLiteral("Assistant/ApiUrl"),
                                             QStringLiteral("https://api.openai.com"))));
    // Read before the token: setToken deciphers with whatever passphrase is set at that moment.
    m_passphrase = zov::configuration::value(QStringLiteral("Assistant/Passphrase"), {});
    setToken(zov::configuration::value(QStringLiteral("Assistant/Token"), {}));
}

void gpt::setApiUrl(const QUrl &url)
{
    // The question and the token go only over https (or to a loopback stand-in).
    m_apiUrl = zov::serviceAddress::isUsable(url, QStringLiteral("https"), QStringLiteral("http"))
                   ? url
                   : QUrl();
}

void gpt::setToken(const QString &enciphered)
{
    const bool was = configured();
    // No passphrase, no token, or a token that does not decipher under this passphrase all leave
    // the token empty.
    m_token = (enciphered.isEmpty() || m_passphrase.isEmpty())
                  ? QString()
                  : QString::fromUtf8(aes(m_passphrase).decrypt(enciphered));
    // The signal is sent only when configured() actually changes, not on every setToken call.
    if (was != configured())
        emit configuredChanged();
}

void gpt::setResponsesCount(int count)
{
    // Setting the same count sends no change signal.
    if (m_responsesCount == count)
        return;
    m_responsesCount = count;
    emit responsesCountChanged();
}

QString gpt::genNextId()
{
    // Every message gets its own id: the room's list finds messages by id.
    return QStringLiteral("gpt_") + QString::number(m_messageCounter++);
}

void gpt::init()
{
    // Without models or permission the assistant is not set up at all, and qmlSendMessage then
    // finds no room and ignores every message.
    if (!m_with.registry || !m_with.permitted || !m_with.permitted())
        return;
    zov::models &registry = *m_with.registry;
    zov::list *master = registry.contactsModel()->master();
    zov::list *rooms = registry.chats();
    // A new run replaces the assistant of the last one; it never piles up.
    if (master->contains(QLatin1String(userId)))
        master->removeAll(QLatin1String(userId));
    if (rooms->contains(QLatin1String(chatId)))
        rooms->removeAll(QLatin1String(chatId));

    m_contact = QSharedPointer<zov::contact>::create();
    m_contact->setId(QLatin1String(userId));
    m_contact->setName(tr("AI Assistant"));
    m_contact->setSurname(QString());
    m_contact->setIsHidden(true);
    m_contact->setFolderPriority(3);
    const QString avatar = m_with.avatarPath ? m_with.avatarPath() : QString();
    if (!avatar.isEmpty())
        m_contact->setFixedAvatar(QStringLiteral("file://") + zov::utility::assetsDir() + avatar);
    master->append(m_contact);

    m_room = QSharedPointer<zov::chat>::create();
    m_room->setName(tr("AI Assistant"));
    m_room->setId(QLatin1String(chatId));
    m_room->addMember(QLatin1String(userId));
    m_room->setFirstMember(m_contact);
    m_room->setIsBot(true);
    m_room->setFolder(zov::chat::tr("Pinned"));
    m_room->setAllRowsCount(0);
    // Index 0 puts the assistant's room first in the chat list.
    rooms->insert(0, m_room);
    addMessage(m_room.data(), QLatin1String(userId), welcomeText());
}

void gpt::remember(const QString &role, const QString &content)
{
    m_history.append(gptMessage(role, content));
    // Drops the oldest entries first. With a limit of 4, adding a fifth entry removes the first.
    while (m_history.size() > m_historyLimit)
        m_history.removeFirst();
}

QByteArray gpt::postData(const QString &text)
{
    // The question enters the history before the request is built, so it is the last message sent.
    // It stays in the history even if the request then fails.
    remember(QStringLiteral("user"), text);
    QJsonArray messages;
    for (const gptMessage &entry : std::as_const(m_history))
        messages.append(QJsonObject{{"role", entry.role}, {"content", entry.content}});
    // The body is {"model": ..., "messages": [{"role": ..., "content": ...}, ...]}, in compact
    // JSON.
    return QJsonDocument(QJsonObject{{"model", m_model}, {"messages", messages}})
        .toJson(QJsonDocument::Compact);
}

void gpt::addMessage(zov::chat *target, const QString &senderId, const QString &text)
{
    if (!target)
        return;
    auto message = QSharedPointer<zov::chatMessage>::create();
    message->init(genNextId(), target->id(), senderId, text);
    target->setAllRowsCount(target->allRowsCount() + 1);
    zov::list *messages = target->messages();
    // The list is newest first: the new message links to the current head as its previous message
    // and then takes index 0.
    message->setPrevMessage(messages->at(0).objectCast<zov::chatMessage>());
    messages->insert(0, message);
}

void gpt::qmlSendMessage(zov::chat *target, const QString &text)
{
    const QString question = text.trimmed();
    // Only non-blank questions in the assistant's own room are handled; other rooms and empty text
    // are ignored.
    if (!target || !m_room || target != m_room.data() || question.isEmpty())
        return;
    const auto own = m_with.registry ? m_with.registry->ownUser() : QSharedPointer<zov::contact>();
    const QString ownId = own ? own->id() : QString();
    // Without a token or a usable address, the question is still shown, followed by a local
    // notice, and nothing is sent.
    if (!configured() || !m_apiUrl.isValid()) {
        addMessage(target, ownId, question);
        addMessage(target, QLatin1String(userId),
                   tr("The AI assistant is not configured on this installation."));
        return;
    }
    QNetworkRequest request(QUrl(m_apiUrl.toString(QUrl::StripTrailingSlash) +
                                 QStringLiteral("/v1/chat/completions")));
    request.setRawHeader("Authorization", "Bearer " + m_token.toUtf8());
    request.setRawHeader("Content-Type", "application/json");
    request.setTransferTimeout(int(m_timeout.count()));
    // The token never follows a redirect elsewhere.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    // The history is updated inside postData, before the question appears in the room.
    m_network.post(request, postData(question));
    addMessage(target, ownId, question);
    // The assistant is shown as typing until parseResponse clears it.
    target->setWrittingContact(m_contact);
}

void gpt::parseResponse(QNetworkReply *reply)
{
    // The reply is freed later, after this handler has read it.
    reply->deleteLater();
    // A failed reply, or a redirect left unfollowed, usually has no JSON body. It then parses to
    // an empty object and is treated as no answer.
    const QJsonObject answer = QJsonDocument::fromJson(reply->readAll()).object();
    const QJsonObject usage = answer.value(u"usage").toObject();
    if (usage.contains(u"total_tokens") && m_with.rest && m_with.registry) {
        const auto own = m_with.registry->ownUser();
        m_with.rest->sendLog(QStringLiteral("chatgpt: userId - ") +
                             (own ? own->baseId() : QString()) +
                             QStringLiteral(", tokens used - ") +
                             QString::number(usage.value(u"total_tokens").toInt()));
    }
    bool answered = false;
    const QJsonArray choices = answer.value(u"choices").toArray();
    if (!choices.isEmpty()) {
        // Only the first choice is used, even if the reply has several.
        const QJsonObject message = choices.at(0).toObject().value(u"message").toObject();
        if (message.contains(u"content")) {
            QString content = message.value(u"content").toString();
            remember(QStringLiteral("assistant"), content);
            // The history keeps the answer as received; only the displayed copy loses its ```
            // fences.
            content.remove(QStringLiteral("```"));
            addMessage(m_room.data(), QLatin1String(userId), content);
            answered = true;
        }
    }
    // The typing indicator is cleared on success and on failure alike.
    if (m_room)
        m_room->setWrittingContact({});
    // Only answers count toward the conversation's limit; a failure does not use it up.
    if (answered)
        setResponsesCount(m_responsesCount + 1);
}

void gpt::clear()
{
    m_history.clear();
    m_responsesCount = 0;
    // Unlike setResponsesCount, this always sends the signal, even if the count was already 0.
    emit responsesCountChanged();
}
