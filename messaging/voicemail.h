#pragma once

#include "listitem.h"
#include "mailboxlinks.h"
#include "ticket.h"

#include <QDateTime>
#include <QEnableSharedFromThis>
#include <QSharedPointer>
#include <QUrl>

namespace zov {

class contact;
struct sessionAnswer;

/*
 * One entry of the mailbox: a voicemail of the user's own mailbox, or a shared voicemail, which
 * the service keeps as a help-desk ticket of the type "common_vm" (an owner, a note and a state)
 * whose attachment carries the recorded voicemail. A non-empty ticket id makes the item a shared
 * one. The item downloads its recording to the cache or a chosen file, marks itself read and
 * handles its ticket; a change the service refuses is taken back and announced, naming the
 * voicemail. An item with a ticket change on its way lives until the service has answered, also
 * when a reload has dropped it from the list meanwhile.
 */
class voicemail : public listItem, public QEnableSharedFromThis<voicemail>
{
    Q_OBJECT
    Q_MOC_INCLUDE("contact.h")
    Q_PROPERTY(QDateTime added READ added CONSTANT)
    Q_PROPERTY(int duration READ duration CONSTANT)
    Q_PROPERTY(QString folder READ folder CONSTANT)
    Q_PROPERTY(QString callerId READ callerId CONSTANT)
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(QString number READ number CONSTANT)
    Q_PROPERTY(QString remoteName READ remoteName CONSTANT)
    Q_PROPERTY(QString transcriptText READ transcriptText NOTIFY dataChanged)
    Q_PROPERTY(bool downloading READ downloading WRITE setDownloading NOTIFY dataChanged)
    Q_PROPERTY(bool unread READ unread NOTIFY dataChanged)
    Q_PROPERTY(bool isValid READ isValid CONSTANT)
    Q_PROPERTY(bool canReadCmsDepartment READ canReadCmsDepartment CONSTANT)
    Q_PROPERTY(bool canUpdateCmsDepartment READ canUpdateCmsDepartment CONSTANT)
    Q_PROPERTY(bool containsRemoteName READ containsRemoteName CONSTANT)
    Q_PROPERTY(QString sectionName READ sectionName CONSTANT)
    Q_PROPERTY(QString attachmentId READ attachmentId CONSTANT)
    Q_PROPERTY(QString cmsDepartmentName READ cmsDepartmentName CONSTANT)
    Q_PROPERTY(QString ticketMessageText READ ticketMessageText NOTIFY dataChanged)
    Q_PROPERTY(zov::Ticket::Enum ticketState READ ticketState WRITE setTicketState NOTIFY dataChanged)
    Q_PROPERTY(zov::contact *contact READ qmlContact CONSTANT)
    Q_PROPERTY(zov::contact *ticketOwner READ qmlTicketOwner NOTIFY dataChanged)

public:
    explicit voicemail(const QString &mailboxId, const mailboxLinks &links = {});
    ~voicemail() override;

    // Wire texts of the ticket states; Unknown reads from any other text and writes as "".
    static QString ticketStateText(Ticket::Enum state);
    static Ticket::Enum ticketStateFrom(const QString &text);
    // (name, number) of a caller id `"Name" <number>`; each null when its part is missing, and
    // the name empty when it only repeats the number.
    static QPair<QString, QString> parseCallerId(const QString &callerId);

    QString mailboxId() const { return m_mailboxId; }
    QDateTime added() const { return m_fields.added; }
    int duration() const { return m_fields.duration; }
    QString folder() const { return m_fields.folder; }
    QString callerId() const { return m_fields.callerId; }
    QString name() const { return m_fields.name; }
    QString number() const { return m_fields.number; }
    QString transcriptText() const { return m_fields.transcriptText; }
    QString remoteName() const;
    bool containsRemoteName() const;
    QString remoteNameOrNumber() const;
    bool downloading() const { return m_downloading; }
    void setDownloading(bool downloading);
    bool unread() const;
    bool isValid() const { return m_isValid; }
    bool canReadCmsDepartment() const { return m_ticket.departmentPermission & 2; }
    bool canUpdateCmsDepartment() const { return m_ticket.departmentPermission & 4; }
    QString sectionName() const { return m_sectionName; }
    QString ticketId() const { return m_ticket.id; }
    QString attachmentId() const { return m_ticket.attachmentId; }
    QString cmsDepartmentName() const { return m_ticket.departmentName; }
    QString ticketMessageText() const { return m_ticket.messageText; }
    Ticket::Enum ticketState() const { return m_ticket.state; }
    // Stores the state and asks the service for it; a refusal brings the former state back.
    void setTicketState(Ticket::Enum state);
    QSharedPointer<zov::contact> contact() const { return m_contact; }
    QSharedPointer<zov::contact> ticketOwner() const { return m_ticket.owner; }
    zov::contact *qmlContact() const;
    zov::contact *qmlTicketOwner() const;
    // The cache file of a download without a chosen file.
    QString cacheFile() const;

    // A voicemail of the mailbox (also a ticket's attachment).
    bool parseFromJSON(const QJsonObject &json) override;
    // One element of the ticket list: {<ticket id>: <ticket>}.
    bool parseFromTicketJSON(const QJsonObject &json);
    // A ticket as the event feed and the ticket request give it.
    bool parseFromTicketWsJSON(const QJsonObject &ticket);
    // Takes the ticket's fields of the newer copy; the voicemail's own stay.
    bool update(const QSharedPointer<zov::listItem> &other) override;
    // Takes everything the service reported in a fresh copy of the same voicemail, as if the
    // item had been made anew; what is local to this object (a download) stays.
    void refresh(const voicemail &fresh);

public slots:
    // Downloads the recording into `fileName`, or into the cache file when it is empty, and
    // emits downloadFinished when the file is written.
    void download(bool autoplay, const QUrl &fileName);
    void download(bool autoplay);
    // Moves the voicemail to "Old"; an unread one lowers the unread counter.
    void markAsRead();
    // Assigns the ticket to the own user (yes) or to nobody.
    void assignTicket(bool yes);
    // Writes the ticket's note; a refusal brings the former note back.
    void addTicketMessage(const QString &message);
    void requestTicketDetails();
    // Closes the ticket as the own user; the event feed's ticket update shows it, a refusal is
    // announced.
    void quickCloseRequest();

signals:
    void downloadFinished(bool autoplay, const QString &fileName);
    // The service refused a change of the ticket, or could not be reached: `message` says which
    // and names the voicemail, for the user; `note` is the note that was not saved (empty when
    // the state, the owner or a quick close was refused), so it can be kept for another try.
    void ticketChangeFailed(const QString &message, const QString &note);

private:
    void patchTicket(const QByteArray &body,
                     const std::function<void(const sessionAnswer &)> &answered);
    QString ticketPath() const;
    QString ownUserBaseId() const;
    // Who left the voicemail, as the messages about it name it.
    QString caller() const;
    // The session a request is sent in; a refusal is told only while it lasts.
    int session() const;
    void refused(int session, const QString &message, const QString &note = QString());
    // `handler` with a hold on the item: it lives until the answer has been handled.
    std::function<void(const sessionAnswer &)>
    keepingItem(const std::function<void(const sessionAnswer &)> &handler);

    QString m_mailboxId;
    mailboxLinks m_links;
    struct voicemailFields
    {
        QDateTime added;
        int duration = 0;
        QString folder;
        QString callerId;
        QString name;
        QString number;
        QString remotePbxUserId;
        QString remotePbxContactId;
        QString transcriptText;
    } m_fields;
    // What update() takes from a newer copy.
    struct ticketFields
    {
        QString id;
        Ticket::Enum state = Ticket::Unknown;
        QSharedPointer<zov::contact> owner;
        QString messageText;
        QString attachmentId;
        QString departmentName;
        int departmentPermission = 0;
    } m_ticket;
    QSharedPointer<zov::contact> m_contact;
    QString m_sectionName;
    bool m_downloading = false;
    bool m_isValid = false;
};

} // namespace zov
