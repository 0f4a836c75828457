#pragma once

#include "standinexchange.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <chrono>
#include <optional>

namespace zov::test {

/*
 * The user's mailbox, SMS and message templates on the stand-in exchange: personal voicemails of
 * the mailbox "m1", shared voicemails (help-desk tickets of the type "common_vm"), stored call
 * recordings, sent SMS and the templates, each paged, searched, changed and removed as the
 * service does. Voicemail, ticket-attachment and recording downloads are small real WAV files;
 * a sent SMS is confirmed on the event feed after `confirmDelay`.
 */
class standInMailbox : public QObject
{
    Q_OBJECT

public:
    static constexpr const char *mailboxId = "m1";

    explicit standInMailbox(standInExchange &exchange, QObject *parent = nullptr);
    // Routes the requests to this mailbox again, after a test replaced some.
    void serve();
    // A few of each for the demo company and the window tests.
    void fillDemo();

    // A voicemail object of the mailbox; "INBOX" while unread.
    static QJsonObject voicemail(const QString &id, const QString &callerId, int duration,
                                 const QString &when, bool unread = true);
    // A shared-voicemail ticket whose attachment carries `recorded` (a voicemail object).
    static QJsonObject ticket(const QString &id, const QString &state, const QJsonObject &recorded,
                              const QString &ownerId = {}, const QString &departmentId = "d1");
    static QJsonObject recording(const QString &id, const QString &name, const QString &number,
                                 int duration, const QString &when);
    // A mono 16-bit PCM WAV of a tone, `milliseconds` long.
    static QByteArray wav(int milliseconds, int hertz = 440, int amplitude = 6000);

    void addVoicemail(const QJsonObject &object) { m_voicemails.prepend(object); }
    void addTicket(const QJsonObject &object);
    void addRecording(const QJsonObject &object)
    {
        m_recordings.prepend(object);
        ++m_unreadRecordings;
    }
    void addSms(const QJsonObject &message) { m_sms.prepend(message); }
    void addTemplate(const QString &name, const QString &text, const QString &type = "sms");
    // Until serve(): a created template is stored, but the answer is `answer` in place of its
    // id, as a service that stores and does not say under which id.
    void answerCreatedTemplatesWith(const QJsonObject &answer) { m_createdAnswer = answer; }
    QJsonArray voicemails() const { return m_voicemails; }
    QJsonObject tickets() const { return m_tickets; }
    QJsonArray recordings() const { return m_recordings; }
    QJsonArray sentSms() const { return m_sms; }
    QJsonArray templates() const { return m_templates; }
    void setConfirmDelay(std::chrono::milliseconds delay) { m_confirmDelay = delay; }
    // How many sent messages have been or will be confirmed on the feed.
    int confirmationsPromised() const { return m_confirmationsPromised; }

private:
    cannedReply voicemailPage(const recordedRequest &request) const;
    cannedReply ticketPage(const recordedRequest &request) const;
    cannedReply recordingPage(const recordedRequest &request) const;
    cannedReply smsPage(const recordedRequest &request) const;
    cannedReply sendSms(const recordedRequest &request);
    cannedReply changeTicket(const QString &id, const QJsonObject &change);

    standInExchange &m_exchange;
    QJsonArray m_voicemails; // newest first
    QJsonObject m_tickets;   // by id
    QJsonArray m_recordings; // newest first
    QJsonArray m_sms;        // newest first
    QJsonArray m_templates;
    std::optional<QJsonObject> m_createdAnswer;
    int m_unreadRecordings = 0;
    int m_nextId = 1;
    std::chrono::milliseconds m_confirmDelay{300};
    int m_confirmationsPromised = 0;
};

} // namespace zov::test
