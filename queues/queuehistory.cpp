/*
 * Holds one call record of a queue and keeps its follow-up in step with the service. parseFromJSON
 * fills a row from a paging reply or a call-record event. update() refreshes it from a newer row,
 * and takeHandledEvent refreshes it from the feed. Both parseFromJSON and takeHandledEvent read
 * the follow-up through parseHandledJSON. The two requests go through the environment's REST
 * client and do nothing when the row has no environment or client. A refusal reaches the
 * environment's handledRefused, with the session it was sent in, and then the row's own
 * handledUpdateFailed.
 */
#include "queuehistory.h"

#include "contact.h"
#include "contactsmodel.h"
#include "generation.h"
#include "queue.h"
#include "queueenvironment.h"
#include "serverrequest.h"

#include <QLocale>

namespace zov {

queueHistory::queueHistory(const queueEnvironment *environment)
    : m_environment(environment)
{
    setObjectName(QStringLiteral("queueHistory"));
}

// Each setter goes through set(), so dataChanged is emitted only when assign reports that the
// field changed.
void queueHistory::setSrcNumber(const QString &value) { set(m_server.srcNumber, value); }
void queueHistory::setDstNumber(const QString &value) { set(m_server.dstNumber, value); }
void queueHistory::setCallGuid(const QString &value) { set(m_server.callGuid, value); }
void queueHistory::setQueueId(const QString &value) { set(m_server.queueId, value); }
void queueHistory::setDisposition(const QString &value) { set(m_server.disposition, value); }
void queueHistory::setAnsweredBy(const QString &value) { set(m_server.answeredBy, value); }
void queueHistory::setUserId(const QString &value) { set(m_server.userId, value); }
void queueHistory::setReason(const QString &value) { set(m_server.reason, value); }
void queueHistory::setCallDate(const QDateTime &value) { set(m_server.callDate, value); }
void queueHistory::setTalkTime(int value) { set(m_server.talkTime, value); }
void queueHistory::setWaitTime(int value) { set(m_server.waitTime, value); }
void queueHistory::setContainsHandled(bool value) { set(m_server.containsHandled, value); }
void queueHistory::setHandledNote(const QString &value) { set(m_server.handledNote, value); }
void queueHistory::setHandledUserId(const QString &value) { set(m_server.handledUserId, value); }
void queueHistory::setHandledAssignedUserId(const QString &value)
{
    set(m_server.handledAssignedUserId, value);
}
void queueHistory::setHandledCreatedBy(const QString &value)
{
    set(m_server.handledCreatedBy, value);
}
void queueHistory::setHandledStatus(const QString &value) { set(m_server.handledStatus, value); }
void queueHistory::setHandledAdded(const QDateTime &value) { set(m_server.handledAdded, value); }
void queueHistory::setHandledUpdated(const QDateTime &value)
{
    set(m_server.handledUpdated, value);
}

void queueHistory::setQueue(const QSharedPointer<zov::queue> &queue)
{
    // The weak pointer compares equal to a shared one for the same queue, so setting that queue
    // again emits nothing.
    if (m_server.queue == queue)
        return;
    m_server.queue = queue;
    emit dataChanged();
}

void queueHistory::setQueue(const QString &queueId, const zov::list &queues)
{
    // An id the list lacks, or an item that is not a queue, gives a null pointer and so clears the
    // row's queue.
    setQueue(queues.find(queueId).objectCast<zov::queue>());
}

QString queueHistory::section() const
{
    if (!m_server.callDate.isValid())
        return {};
    // The English locale keeps day and month names the same whatever the system language, so rows
    // of one day share one section string.
    return QLocale(QLocale::English).toString(m_server.callDate, QStringLiteral("ddd MMMM d yyyy"));
}

bool queueHistory::parseFromJSON(const QJsonObject &json)
{
    readId(json);
    readDateTime(json, u"calldate", m_server.callDate);
    readString(json, u"callerid", m_server.srcNumber);
    readString(json, u"did", m_server.dstNumber);
    readString(json, u"ast_queue_id", m_server.queueId);
    readString(json, u"disposition", m_server.disposition);
    readString(json, u"reason", m_server.reason);
    readString(json, u"answered_by", m_server.answeredBy);
    readString(json, u"pbx_user_id", m_server.userId);
    readString(json, u"call_guid", m_server.callGuid);
    readInt(json, u"talk_time", m_server.talkTime);
    readInt(json, u"wait_time", m_server.waitTime);
    readString(json, u"transcript_id", m_server.transcriptionId);
    readString(json, u"transcript_status", m_server.transcriptionStatus);
    // The follow-up is read only when the key is there. Without it the follow-up fields keep their
    // earlier values, or their defaults on a new row.
    if (json.contains(u"handled"))
        parseHandledJSON(json.value(u"handled").toObject());
    // Contacts are looked up only for non-empty numbers. With an empty number the earlier contact,
    // null on a new row, stays.
    if (!m_server.srcNumber.isEmpty())
        m_server.srcContact = contactsModel::findContactByNumber(m_server.srcNumber);
    if (!m_server.dstNumber.isEmpty())
        m_server.dstContact = contactsModel::findContactByNumber(m_server.dstNumber);
    emit dataChanged();
    return true;
}

void queueHistory::parseHandledJSON(const QJsonObject &handled)
{
    m_server.handledAdded = QDateTime();
    m_server.handledUpdated = QDateTime();
    readDateTime(handled, u"added", m_server.handledAdded);
    readDateTime(handled, u"updated", m_server.handledUpdated);
    m_server.handledNote.clear();
    m_server.handledUserId.clear();
    m_server.handledCreatedBy.clear();
    m_server.handledAssignedUserId.clear();
    m_server.handledStatus.clear();
    readString(handled, u"note", m_server.handledNote);
    readString(handled, u"pbx_user_id", m_server.handledUserId);
    readString(handled, u"created_by", m_server.handledCreatedBy);
    readString(handled, u"assigned_pbx_user_id", m_server.handledAssignedUserId);
    readString(handled, u"status", m_server.handledStatus);
    if (m_server.handledStatus.isEmpty())
        m_server.handledStatus = QStringLiteral("new");
    // A "handled" value that is an empty object, or not an object at all (toObject then gives an
    // empty one), counts as no follow-up, although the status still reads "new".
    m_server.containsHandled = !handled.isEmpty();
}

bool queueHistory::update(const QSharedPointer<zov::listItem> &other)
{
    const auto newer = other.objectCast<queueHistory>();
    if (!newer)
        return false;
    // All fields come from the newer row, contacts and the weak queue pointer included. The
    // environment stays this row's own.
    m_server = newer->m_server;
    setId(newer->id());
    setDeprecated(newer->deprecated());
    emit dataChanged();
    return true;
}

void queueHistory::takeHandledEvent(const QJsonObject &event)
{
    // The whole event is passed as the follow-up object, so its other keys are ignored. Any
    // non-empty event sets containsHandled.
    parseHandledJSON(event);
    emit dataChanged();
}

QString queueHistory::handledPath() const
{
    // The id is percent-encoded so that a slash in it stays inside the last path segment: "a/b"
    // becomes "a%2Fb".
    return QStringLiteral("/queue/cdr/handled/") + QString::fromLatin1(QUrl::toPercentEncoding(id()));
}

void queueHistory::requestUpdateHandled(const QString &note, const QString &status,
                                        const QString &assignedUserId, bool autoDelete)
{
    if (!m_environment || !m_environment->rest)
        return;
    const QByteArray body = serverRequest::form({{QLatin1String("note"), note},
                                                 {QLatin1String("status"), status},
                                                 {QLatin1String("assigned_pbx_user_id"), assignedUserId}});
    // A refusal is told only in the session the follow-up was sent in.
    const int sent = m_environment->sessions ? m_environment->sessions->value() : 0;
    serverRequest::send(*m_environment->rest, this, QNetworkAccessManager::CustomOperation,
                        handledPath(), body,
                        // A reload replaces the rows: the refusal must still reach the manager.
                        [self = sharedFromThis(), this, note, autoDelete, sent](
                            const sessionAnswer &answer) {
                            // The service kept the follow-up it had; the row shows that still.
                            if (answer.failed()) {
                                // On failure the manager hears first, with the session, call id
                                // and unsaved note, and then the row emits its own signal. The row
                                // keeps its earlier follow-up and is not removed, even with
                                // autoDelete.
                                const QString message =
                                    tr("The call's note and status could not be saved.");
                                if (m_environment->handledRefused)
                                    m_environment->handledRefused(sent, id(), message, note);
                                emit handledUpdateFailed(message, note);
                                return;
                            }
                            // A body that is not a JSON object parses as an empty object. That
                            // clears the follow-up, sets the status to "new" and sets
                            // containsHandled to false.
                            parseHandledJSON(QJsonDocument::fromJson(answer.body).object());
                            emit dataChanged();
                            if (autoDelete)
                                emit selfRemoveItem();
                        });
}

void queueHistory::requestHandled(bool autoDelete)
{
    if (!m_environment || !m_environment->rest)
        return;
    // The reply's content is not read. The callback only asks for the row's removal when
    // autoDelete is set.
    serverRequest::send(*m_environment->rest, this, QNetworkAccessManager::GetOperation,
                        handledPath(), {}, [this, autoDelete](const QJsonDocument &) {
                            if (autoDelete)
                                emit selfRemoveItem();
                        });
}

} // namespace zov
