#pragma once

#include <QList>
#include <QNetworkAccessManager>
#include <QObject>
#include <QSharedPointer>
#include <QString>
#include <QUrl>
#include <chrono>
#include <functional>

class QNetworkReply;

namespace zov {
class chat;
class contact;
class models;
class restAPIManager;
} // namespace zov

/*
 * The AI assistant: a chat room of its own, first in the chats list, whose questions go with the
 * recent conversation to a chat-completions service and whose answers come back as messages of a
 * hidden "AI Assistant" contact. It reports the tokens used to the exchange service.
 *
 * The service's address, its enciphered API token and the passphrase that deciphers it are
 * settings of the installation ("basics.ini": "Assistant/ApiUrl", "Assistant/Token",
 * "Assistant/Passphrase"); none is built in. Without a token the assistant answers locally that
 * it is not configured. Requests go through the assistant's own network access manager, never
 * with the exchange service's headers.
 */
class gpt : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int responsesCount READ responsesCount WRITE setResponsesCount NOTIFY
                   responsesCountChanged)
    Q_PROPERTY(bool configured READ configured NOTIFY configuredChanged)

public:
    struct gptMessage
    {
        gptMessage(const QString &role, const QString &content)
            : role(role)
            , content(content)
        {}
        QString role;
        QString content;
    };

    struct services
    {
        zov::restAPIManager *rest = nullptr;
        zov::models *registry = nullptr;
        // Whether the user may use the assistant (the permission "ai_assistant").
        std::function<bool()> permitted;
        // The avatar image of the assistant from the style, as a path under the assets folder.
        std::function<QString()> avatarPath;
    };

    static constexpr const char *userId = "_gpt_userId_";
    static constexpr const char *chatId = "_gpt_chatId_";

    explicit gpt(QObject *parent = nullptr);
    gpt(const services &with, QObject *parent = nullptr);

    void setServices(const services &with) { m_with = with; }
    // Reads the address, token and passphrase from the installation's settings.
    void configure();
    void setApiUrl(const QUrl &url);
    void setPassphrase(const QString &passphrase) { m_passphrase = passphrase; }
    // A request that has not ended after this long is given up (and counts as no answer).
    void setTimeout(std::chrono::milliseconds timeout) { m_timeout = timeout; }

    // Builds the assistant's contact, room and welcome message when the user may use it.
    void init();
    // Deciphers the enciphered token with the passphrase; a text that does not decipher leaves
    // no token.
    void setToken(const QString &enciphered);
    void setModel(const QString &model) { m_model = model; }
    QString model() const { return m_model; }
    bool configured() const { return !m_token.isEmpty(); }

    int responsesCount() const { return m_responsesCount; }
    void setResponsesCount(int count);

    QSharedPointer<zov::chat> room() const { return m_room; }
    QSharedPointer<zov::contact> assistant() const { return m_contact; }
    QString genNextId();
    // Adds a question to the history and returns the request body.
    QByteArray postData(const QString &text);
    QList<gptMessage> history() const { return m_history; }

public slots:
    void qmlSendMessage(zov::chat *chat, const QString &text);
    // Forgets the conversation.
    void clear();

signals:
    void responsesCountChanged();
    void configuredChanged();

private slots:
    void parseResponse(QNetworkReply *reply);

private:
    void remember(const QString &role, const QString &content);
    void addMessage(zov::chat *target, const QString &senderId, const QString &text);

    services m_with;
    QList<gptMessage> m_history;
    int m_historyLimit = 10;
    int m_messageCounter = 0;
    int m_responsesCount = 0;
    QString m_token;
    QSharedPointer<zov::chat> m_room;
    QSharedPointer<zov::contact> m_contact;
    QString m_model = QStringLiteral("gpt-4o");
    QString m_passphrase;
    QUrl m_apiUrl;
    std::chrono::milliseconds m_timeout{120000};
    QNetworkAccessManager m_network;
};
