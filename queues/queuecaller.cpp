/*
 * Holds one waiting caller and keeps it current: parseFromJSON builds it from a server object,
 * update copies a newer caller object over it, and takeNewer reads a newer JSON object in place.
 * The added time's epoch milliseconds and the matched contact are derived fields. Each path
 * refreshes them when its inputs change, and signals dataChanged only on a real difference. answer
 * posts a pickup request through the queue's environment and reacts only to a 404 reply.
 */
#include "queuecaller.h"

#include "contact.h"
#include "contactsmodel.h"
#include "notifier.h"
#include "queue.h"
#include "serverrequest.h"

namespace zov {

namespace {
// An invalid date gives no value, so a missing added time is never read as the epoch itself.
std::optional<qint64> epochMsecs(const QDateTime &value)
{
    if (!value.isValid())
        return std::nullopt;
    return value.toMSecsSinceEpoch();
}
} // namespace

queueCaller::queueCaller(const QSharedPointer<zov::queue> &queue)
{
    m_server.queue = queue;
}

void queueCaller::setNumber(const QString &value) { set(m_server.number, value); }
void queueCaller::setName(const QString &value) { set(m_server.name, value); }
void queueCaller::setWaitColor(const QString &value) { set(m_server.waitColor, value); }
void queueCaller::setAdded(const QDateTime &value)
{
    if (!assign(m_server.added, value))
        return;
    // The epoch value is worked out only when the date really changed, since assign returned true.
    m_server.addedMsecs = epochMsecs(value);
    emit dataChanged();
}
void queueCaller::setWaitTime(int value) { set(m_server.waitTime, value); }
void queueCaller::setPosition(int value) { set(m_server.position, value); }

QString queueCaller::contactName() const
{
    return m_server.contact ? m_server.contact->fullName() : QString();
}

bool queueCaller::loggedInQueue(const zov::list &queues) const
{
    // The owner is found by the caller's queue id in the given list, not through the queue pointer
    // the caller holds.
    const auto owner = queues.find(m_server.queueId).objectCast<zov::queue>();
    return owner && owner->loggedIn();
}

bool queueCaller::parseFromJSON(const QJsonObject &json)
{
    readId(json);
    readString(json, u"number", m_server.number);
    readInt(json, u"wait_time", m_server.waitTime);
    readInt(json, u"position", m_server.position);
    readDateTime(json, u"added", m_server.added);
    m_server.addedMsecs = epochMsecs(m_server.added);
    readString(json, u"pbx_queue_id", m_server.queueId);
    m_server.contact = contactsModel::findContactByNumber(m_server.number);
    emit dataChanged();
    return true;
}

bool queueCaller::update(const QSharedPointer<zov::listItem> &other)
{
    const auto newer = other.objectCast<queueCaller>();
    if (!newer)
        return false;
    // The deprecated flag is taken even when all other fields are equal, so the early return below
    // does not skip it.
    setDeprecated(newer->deprecated());
    // Most callers of a queue's array are as they were: only a real change reaches the views.
    const serverFields &given = newer->m_server;
    // addedMsecs is left out of this test because it follows from added.
    if (m_server.queueId == given.queueId && m_server.number == given.number &&
        m_server.name == given.name && m_server.waitColor == given.waitColor &&
        m_server.added == given.added && m_server.waitTime == given.waitTime &&
        m_server.position == given.position && m_server.contact == given.contact &&
        m_server.queue == given.queue)
        return true;
    m_server = given;
    emit dataChanged();
    return true;
}

void queueCaller::takeNewer(const QJsonObject &json, const QSharedPointer<zov::queue> &queue)
{
    // The new values are read into a copy, so each change test below compares against the
    // untouched m_server.
    serverFields newer = m_server;
    readString(json, u"number", newer.number);
    readInt(json, u"wait_time", newer.waitTime);
    readInt(json, u"position", newer.position);
    readDateTime(json, u"added", newer.added);
    readString(json, u"pbx_queue_id", newer.queueId);
    newer.queue = queue;
    const bool addedChanged = newer.added != m_server.added;
    if (addedChanged)
        newer.addedMsecs = epochMsecs(newer.added);
    if (newer.number != m_server.number)
        newer.contact = contactsModel::findContactByNumber(newer.number);
    // name, waitColor and contact are not compared: name and waitColor are not read here, and
    // contact follows the number.
    const bool changed = newer.number != m_server.number || newer.waitTime != m_server.waitTime ||
                         newer.position != m_server.position || addedChanged ||
                         newer.queueId != m_server.queueId || newer.queue != m_server.queue;
    m_server = newer;
    if (changed)
        emit dataChanged();
}

void queueCaller::answer()
{
    // Without a queue, an environment or a REST client, no request is sent.
    const queueEnvironment *environment = m_server.queue ? m_server.queue->environment() : nullptr;
    if (!environment || !environment->rest)
        return;
    // Both ids are percent-encoded, so an id containing '/' stays one path segment.
    const QString path =
        QStringLiteral("/queue/%1/caller/%2/pickup")
            .arg(QString::fromLatin1(QUrl::toPercentEncoding(m_server.queue->id())),
                 QString::fromLatin1(QUrl::toPercentEncoding(id())));
    serverRequest::send(
        *environment->rest, this, QNetworkAccessManager::PostOperation, path, {},
        serverRequest::answerHandler([this, environment](const sessionAnswer &answer) {
            // Only a 404 reply is acted on; any other result, success or error, does nothing here.
            if (answer.error != QNetworkReply::ContentNotFoundError)
                return;
            if (environment->desktop)
                environment->desktop->showNotification(
                    {}, QStringLiteral("default"), 7000,
                    {{"itemId", QString()},
                     {"itemType", QStringLiteral("notification")},
                     {"headerText", QObject::tr("Call has already been handled")},
                     {"subHeaderText", QString()},
                     {"iconName", QStringLiteral("error.svg")},
                     {"buttonName", QString()}});
            // Asks the lists holding this caller to remove it.
            emit selfRemoveItem();
        }));
}

} // namespace zov
