/*
 * Models one voicemail: either a mailbox voicemail or the voicemail attached to a shared ticket.
 * It is parsed from the service's JSON and resolved to a known contact where the remote ids allow.
 * Ticket JSON goes through parseFromTicketWsJSON, which reads the ticket fields and then parses
 * the voice attachment with parseFromJSON. Actions reach the service through the REST link in
 * m_links and do nothing without it. State and note changes are shown at once and rolled back on
 * refusal, and refusals are reported only while the session that sent them is current.
 */
#include "voicemail.h"

#include "contact.h"
#include "contactsmodel.h"
#include "generation.h"
#include "logger.h"
#include "logmodulename.h"
#include "models.h"
#include "permissions.h"
#include "serverrequest.h"
#include "utility.h"

#include <QSaveFile>

namespace zov {

namespace {
const QString sectionFormat = QStringLiteral("ddd MMMM d yyyy");

QString pathPart(const QString &value)
{
    // Ids are the service's, but they still go into a path: escaped, each stays one segment.
    return QString::fromLatin1(utility::escape(value));
}
} // namespace

voicemail::voicemail(const QString &mailboxId, const mailboxLinks &links)
    : m_mailboxId(mailboxId)
    , m_links(links)
{}

voicemail::~voicemail() = default;

// Unknown has no text and maps to an empty string.
QString voicemail::ticketStateText(Ticket::Enum state)
{
    switch (state) {
    case Ticket::Added:
        return QStringLiteral("added");
    case Ticket::InProgress:
        return QStringLiteral("inprogress");
    case Ticket::Closed:
        return QStringLiteral("closed");
    case Ticket::Unknown:
        break;
    }
    return {};
}

Ticket::Enum voicemail::ticketStateFrom(const QString &text)
{
    // Only the three known states are tried; any other text, including an empty one, gives
    // Unknown.
    for (Ticket::Enum state : {Ticket::Added, Ticket::InProgress, Ticket::Closed}) {
        if (text == ticketStateText(state))
            return state;
    }
    return Ticket::Unknown;
}

QPair<QString, QString> voicemail::parseCallerId(const QString &callerId)
{
    // The text between `open` and the next `close` after it; null when either is missing.
    const auto between = [&callerId](QChar open, QChar close) {
        const qsizetype start = callerId.indexOf(open);
        // An opening mark as the last character has nothing after it, so it counts as missing.
        if (start < 0 || start + 1 >= callerId.size())
            return QString();
        const qsizetype end = callerId.indexOf(close, start + 1);
        if (end < 0)
            return QString();
        return callerId.mid(start + 1, end - start - 1);
    };
    if (callerId.isEmpty())
        return {};
    // Example: a caller id of "Alice" <123> gives name Alice and number 123; a caller id without
    // quotes gives a null name.
    QString name = between(u'"', u'"');
    const QString number = between(u'<', u'>');
    // A name equal to the number, ignoring case, is dropped, so "123" <123> gives an empty name
    // and the number alone.
    if (!name.isEmpty() && !number.isEmpty() && name.compare(number, Qt::CaseInsensitive) == 0)
        name = QLatin1String("");
    return {name, number};
}

QString voicemail::remoteName() const
{
    // A matched contact's full name wins over the caller id's name. A caller id name of Missing,
    // in any letter case, counts as none.
    if (m_contact)
        return m_contact->fullName();
    if (!m_fields.name.isEmpty() && m_fields.name.compare(u"Missing", Qt::CaseInsensitive) != 0)
        return m_fields.name;
    return QLatin1String("");
}

bool voicemail::containsRemoteName() const
{
    return namesCaller(m_contact.data(), m_fields.name);
}

QString voicemail::remoteNameOrNumber() const
{
    return containsRemoteName() ? remoteName() : m_fields.number;
}

void voicemail::setDownloading(bool downloading)
{
    if (assign(m_downloading, downloading))
        emit dataChanged();
}

bool voicemail::unread() const
{
    // Unread means still in the INBOX folder, compared without case; markAsRead moves it to Old.
    return m_fields.folder.compare(u"INBOX", Qt::CaseInsensitive) == 0;
}

zov::contact *voicemail::qmlContact() const
{
    return m_contact.data();
}

zov::contact *voicemail::qmlTicketOwner() const
{
    return m_ticket.owner.data();
}

QString voicemail::cacheFile() const
{
    // Ticket voicemails are cached under their attachment id with a prefix of their own, and other
    // voicemails under their voicemail id.
    return m_ticket.id.isEmpty() ? cacheFileFor(QStringLiteral("voicemail_"), id())
                                 : cacheFileFor(QStringLiteral("ticketAttachment_"),
                                                m_ticket.attachmentId);
}

bool voicemail::parseFromJSON(const QJsonObject &json)
{
    readId(json);
    readString(json, u"callerid", m_fields.callerId);
    readDateTime(json, u"datetime", m_fields.added);
    // Duration is only read when present, so a later parse without it keeps the earlier value.
    if (json.contains(u"duration"))
        m_fields.duration = utility::parseInt(json.value(u"duration"), -1);
    readString(json, u"folder", m_fields.folder);
    readString(json, u"remote_pbx_user_id", m_fields.remotePbxUserId);
    readString(json, u"remote_pbx_contact_id", m_fields.remotePbxContactId);
    readString(json, u"transcript_text", m_fields.transcriptText);
    std::tie(m_fields.name, m_fields.number) = parseCallerId(m_fields.callerId);
    // The user id is tried before the contact id, each with its own suffix. A voicemail with
    // neither id keeps whatever contact it had.
    if (!m_fields.remotePbxUserId.isEmpty())
        m_contact = contactsModel::findContactById(m_fields.remotePbxUserId + QStringLiteral("_user"));
    else if (!m_fields.remotePbxContactId.isEmpty())
        m_contact =
            contactsModel::findContactById(m_fields.remotePbxContactId + QStringLiteral("_contact"));
    // The section name is set only once. When a ticket's added_utc has already set it, the
    // attachment's own datetime changes the date but not the section.
    if (m_fields.added.isValid() && m_sectionName.isEmpty())
        m_sectionName = m_fields.added.toLocalTime().toString(sectionFormat);
    m_isValid = true;
    emit dataChanged();
    return true;
}

bool voicemail::parseFromTicketJSON(const QJsonObject &json)
{
    // The ticket object is the wrapper's first value in key order. An empty wrapper parses an
    // empty ticket, which reads nothing and still reports success.
    const QJsonValue ticket = json.isEmpty() ? QJsonValue() : json.begin().value();
    return parseFromTicketWsJSON(ticket.toObject());
}

bool voicemail::parseFromTicketWsJSON(const QJsonObject &ticket)
{
    readString(ticket, u"id", m_ticket.id);
    // A state text outside the known ones becomes Unknown.
    if (ticket.contains(u"cms_ticket_state"))
        m_ticket.state = ticketStateFrom(utility::parseString(ticket.value(u"cms_ticket_state")));
    readString(ticket, u"cms_department_name", m_ticket.departmentName);
    if (ticket.contains(u"owner_user_id")) {
        m_ticket.owner = contactsModel::findContactById(
            utility::parseString(ticket.value(u"owner_user_id")) + QStringLiteral("_user"));
    }
    // Unlike in parseFromJSON, a valid ticket date always replaces the section name.
    if (ticket.contains(u"added_utc")) {
        m_fields.added = utility::parseDateTime(ticket.value(u"added_utc"));
        if (m_fields.added.isValid())
            m_sectionName = m_fields.added.toLocalTime().toString(sectionFormat);
    }
    const QJsonObject attachments = ticket.value(u"attachment").toObject();
    // Only common_vm attachments with recorded data are parsed. If several match, each overwrites
    // the previous one, so the one with the last key in key order wins.
    for (auto it = attachments.begin(); it != attachments.end(); ++it) {
        const QJsonObject entry = it.value().toObject();
        const QJsonObject recorded = entry.value(u"json_data").toObject();
        if (utility::parseString(entry.value(u"type")) != QLatin1String("common_vm") ||
            recorded.isEmpty())
            continue;
        readString(entry, u"id", m_ticket.attachmentId);
        parseFromJSON(recorded);
    }
    if (ticket.contains(u"message")) {
        const QJsonObject notes = ticket.value(u"message").toObject();
        // The newest note has the largest number.
        int newest = 0;
        // Keys compare as numbers, not text: notes 2, 9 and 10 give 10. With no numeric key, key 0
        // is looked up.
        for (auto it = notes.begin(); it != notes.end(); ++it) {
            bool isNumber = false;
            const int number = it.key().toInt(&isNumber, 10);
            if (isNumber)
                newest = qMax(newest, number);
        }
        const QString key = QString::number(newest);
        const QJsonObject note = notes.value(key).toObject();
        // The note is only taken when it names a user and has text; otherwise the earlier note
        // stays.
        if (notes.contains(key) && note.contains(u"pbx_user_id") &&
            !note.value(u"pbx_user_id").isNull() && note.contains(u"text"))
            m_ticket.messageText = utility::parseString(note.value(u"text"));
    }
    // Without the rights link, the department permission keeps its earlier value.
    if (ticket.contains(u"cms_department_id") && m_links.rights) {
        m_ticket.departmentPermission = m_links.rights->departmentPermission(
            utility::parseString(ticket.value(u"cms_department_id")));
    }
    return true;
}

bool voicemail::update(const QSharedPointer<zov::listItem> &other)
{
    const auto newer = other.objectCast<voicemail>();
    if (!newer)
        return false;
    // Only the ticket's state, id, owner, attachment id and department name move over; the note,
    // the permission and the voicemail fields stay as they are.
    m_ticket.state = newer->m_ticket.state;
    m_ticket.id = newer->m_ticket.id;
    m_ticket.owner = newer->m_ticket.owner;
    m_ticket.attachmentId = newer->m_ticket.attachmentId;
    m_ticket.departmentName = newer->m_ticket.departmentName;
    emit dataChanged();
    return true;
}

void voicemail::refresh(const voicemail &fresh)
{
    // Unlike update, this replaces every parsed field, while the links and the download flag stay.
    setId(fresh.id());
    m_fields = fresh.m_fields;
    m_ticket = fresh.m_ticket;
    m_contact = fresh.m_contact;
    m_sectionName = fresh.m_sectionName;
    m_isValid = fresh.m_isValid;
    emit dataChanged();
}

void voicemail::download(bool autoplay, const QUrl &fileName)
{
    if (!m_links.rest)
        return;
    const QString path =
        m_ticket.id.isEmpty()
            ? QStringLiteral("/mailbox/") + pathPart(m_mailboxId) + QStringLiteral("/voicemail/") +
                  pathPart(id()) + QStringLiteral("/wav")
            : QStringLiteral("/user/cms/ticket/attachment/") + pathPart(m_ticket.attachmentId) +
                  QStringLiteral("/download");
    // An empty or non-local URL gives an empty path, which falls back to the cache file.
    const QString chosen = fileName.toLocalFile();
    serverRequest::send(
        *m_links.rest, this, QNetworkAccessManager::GetOperation, path, {},
        [this, autoplay, chosen](const sessionAnswer &answer) {
            // This is cleared on every answer, failed or not.
            setDownloading(false);
            if (answer.failed())
                return; // the REST client has logged it
            const QString target = chosen.isEmpty() ? cacheFile() : chosen;
            // Written whole or not at all: a player never gets half a file.
            QSaveFile file(target);
            // A short write also counts as failure. Without commit, the target file is left as it
            // was.
            if (!file.open(QIODevice::WriteOnly) || file.write(answer.body) != answer.body.size() ||
                !file.commit()) {
                logger::instance()->error(
                    moduleName(this),
                    QStringLiteral("downloading voicemail/attachment failed. Couldn't open file "
                                   "in write mode"),
                    QStringLiteral("fileName: ") + target);
                return;
            }
            logger::instance()->info(moduleName(this),
                                     QStringLiteral("downloading voicemail/attachment finished"),
                                     QStringLiteral("fileName: ") + target);
            // The path handed on is the one written: the chosen file or the cache file.
            emit downloadFinished(autoplay, target);
        });
}

void voicemail::download(bool autoplay)
{
    download(autoplay, QUrl());
}

void voicemail::markAsRead()
{
    if (!m_links.rest)
        return;
    serverRequest::send(*m_links.rest, this, QNetworkAccessManager::PostOperation,
                        QStringLiteral("/unread/voicemail/") + pathPart(id()), {},
                        [this](const QJsonDocument &) {
                            // Only a voicemail that was unread lowers the counter: the screens
                            // mark every voicemail they remove.
                            const bool wasUnread = unread();
                            // Moving the folder makes unread() false, so a second answer cannot
                            // lower the counter again, and the counter never drops below 0.
                            m_fields.folder = QStringLiteral("Old");
                            if (wasUnread && m_links.registry) {
                                m_links.registry->setUnreadVoicemailsCount(
                                    qMax(0, m_links.registry->unreadVoicemailsCount() - 1));
                            }
                            emit dataChanged();
                        });
}

QString voicemail::ticketPath() const
{
    return QStringLiteral("/user/cms/ticket/") + pathPart(m_ticket.id);
}

QString voicemail::ownUserBaseId() const
{
    // This is empty when there is no registry link or no own user; callers that need an owner
    // check for this.
    const auto own = m_links.registry ? m_links.registry->ownUser() : QSharedPointer<zov::contact>();
    return own ? own->baseId() : QString();
}

QString voicemail::caller() const
{
    const QString name = remoteNameOrNumber();
    return name.isEmpty() ? tr("an unknown caller") : name;
}

int voicemail::session() const
{
    // Without a sessions link this is 0, and refused then reports every refusal, since it only
    // filters when the link exists.
    return m_links.sessions ? m_links.sessions->value() : 0;
}

void voicemail::refused(int session, const QString &message, const QString &note)
{
    // After a logout the refusal is no one's to hear: the next person at the desk must not be
    // told of it, nor find its note.
    if (m_links.sessions && !m_links.sessions->isCurrent(session))
        return;
    emit ticketChangeFailed(message, note);
}

std::function<void(const sessionAnswer &)>
voicemail::keepingItem(const std::function<void(const sessionAnswer &)> &handler)
{
    // A reload drops the items it replaces; the answer to a change the user made on one must
    // still be heard, and a refusal told.
    return [self = sharedFromThis(), handler](const sessionAnswer &answer) { handler(answer); };
}

void voicemail::patchTicket(const QByteArray &body,
                            const std::function<void(const sessionAnswer &)> &answered)
{
    if (!m_links.rest)
        return;
    // This is sent with a custom verb. The handler runs through keepingItem, so it always finds
    // the item.
    serverRequest::send(*m_links.rest, this, QNetworkAccessManager::CustomOperation, ticketPath(),
                        body, keepingItem(answered));
}

void voicemail::assignTicket(bool yes)
{
    const QString own = ownUserBaseId();
    // Unassigning needs no own user. Assigning without one only logs a warning and sends nothing.
    if (yes && own.isEmpty()) {
        logger::instance()->warning(moduleName(this), QStringLiteral("no own user to assign to"),
                                    m_ticket.id);
        return;
    }
    patchTicket(serverRequest::form({{QLatin1String("owner_user_id"), yes ? own : QString()}}),
                [this, yes, sent = session()](const sessionAnswer &answer) {
                    if (answer.failed()) {
                        logger::instance()->error(moduleName(this),
                                                  QStringLiteral("Error occurred while assigning ticket"),
                                                  QString());
                        refused(sent, (yes ? tr("The voicemail from %1 could not be assigned to you.")
                                           : tr("The voicemail from %1 could not be unassigned."))
                                          .arg(caller()));
                        return;
                    }
                    // The owner changes only after success, unlike the state and the note, which
                    // change before the answer.
                    m_ticket.owner = yes && m_links.registry ? m_links.registry->ownUser()
                                                             : QSharedPointer<zov::contact>();
                    emit dataChanged();
                });
}

void voicemail::addTicketMessage(const QString &message)
{
    // The same note again sends nothing.
    if (message == m_ticket.messageText || !m_links.rest)
        return;
    const QString former = m_ticket.messageText;
    // The new note is shown at once, and the former note is kept for a rollback.
    m_ticket.messageText = message;
    serverRequest::send(
        *m_links.rest, this, QNetworkAccessManager::PostOperation,
        ticketPath() + QStringLiteral("/message"),
        serverRequest::form(
            {{QLatin1String("text"), message}, {QLatin1String("pbx_user_id"), ownUserBaseId()}}),
        keepingItem([this, message, former, sent = session()](const sessionAnswer &answer) {
            if (!answer.failed())
                return;
            logger::instance()->error(moduleName(this),
                                      QStringLiteral("Error occurred while adding ticket message"),
                                      QString());
            // The service kept the former note; a later note stays.
            if (m_ticket.messageText == message) {
                m_ticket.messageText = former;
                emit dataChanged();
            }
            // The unsaved text is passed along with the refusal as its note.
            refused(sent, tr("The note on the voicemail from %1 could not be saved.").arg(caller()),
                    message);
        }));
    emit dataChanged();
}

void voicemail::requestTicketDetails()
{
    if (!m_links.rest)
        return;
    serverRequest::get(*m_links.rest, this, ticketPath(), [this](const sessionAnswer &answer) {
        if (answer.failed()) {
            logger::instance()->error(moduleName(this),
                                      QStringLiteral("Error occurred while requesting ticket details"),
                                      QString());
            return;
        }
        // The body is read as the ticket object itself, without the wrapper that
        // parseFromTicketJSON unwraps.
        parseFromTicketWsJSON(QJsonDocument::fromJson(answer.body).object());
        emit dataChanged();
    });
}

void voicemail::quickCloseRequest()
{
    // Closing always sets the own user as owner, so it needs one; without it, nothing is sent.
    const QString own = ownUserBaseId();
    if (own.isEmpty()) {
        logger::instance()->warning(moduleName(this), QStringLiteral("no own user to close as"),
                                    m_ticket.id);
        return;
    }
    patchTicket(
        serverRequest::form({{QLatin1String("cms_ticket_state"), ticketStateText(Ticket::Closed)},
                             {QLatin1String("owner_user_id"), own}}),
        [this, sent = session()](const sessionAnswer &answer) {
            // On success nothing changes locally; only a refusal is logged and reported.
            if (!answer.failed())
                return;
            logger::instance()->error(moduleName(this),
                                      QStringLiteral("Error occurred while closing ticket"),
                                      m_ticket.id);
            refused(sent, tr("The voicemail from %1 could not be closed.").arg(caller()));
        });
}

void voicemail::setTicketState(Ticket::Enum state)
{
    // Choosing the current state sends nothing.
    if (state == m_ticket.state)
        return;
    const Ticket::Enum former = m_ticket.state;
    m_ticket.state = state;
    patchTicket(serverRequest::form({{QLatin1String("cms_ticket_state"), ticketStateText(state)}}),
                [this, state, former, sent = session()](const sessionAnswer &answer) {
                    if (!answer.failed())
                        return;
                    logger::instance()->error(moduleName(this),
                                              QStringLiteral("Error occurred while changing ticket state"),
                                              m_ticket.id);
                    // The service kept the former state; a later choice stays.
                    if (m_ticket.state == state) {
                        // Example: with Added shown, InProgress is chosen and then Closed before
                        // the first refusal; that refusal leaves Closed.
                        m_ticket.state = former;
                        emit dataChanged();
                    }
                    refused(sent, tr("The status of the voicemail from %1 could not be changed.")
                                      .arg(caller()));
                });
    // The new state is shown before the answer arrives.
    emit dataChanged();
}

} // namespace zov
