#include "queuecaller.h"

#include "contact.h"
#include "contactsmodel.h"
#include "notifier.h"
#include "queue.h"
#include "serverrequest.h"

namespace zov {

queueCaller::queueCaller(const QSharedPointer<zov::queue> &queue)
{
    m_server.queue = queue;
}

void queueCaller::setNumber(const QString &value) { set(m_server.number, value); }
void queueCaller::setName(const QString &value) { set(m_server.name, value); }
void queueCaller::setWaitColor(const QString &value) { set(m_server.waitColor, value); }
void queueCaller::setAdded(const QDateTime &value) { set(m_server.added, value); }
void queueCaller::setWaitTime(int value) { set(m_server.waitTime, value); }
void queueCaller::setPosition(int value) { set(m_server.position, value); }

QString queueCaller::contactName() const
{
    return m_server.contact ? m_server.contact->fullName() : QString();
}

bool queueCaller::loggedInQueue(const zov::list &queues) const
{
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
    m_server = newer->m_server;
    setDeprecated(newer->deprecated());
    emit dataChanged();
    return true;
}

void queueCaller::answer()
{
    const queueEnvironment *environment = m_server.queue ? m_server.queue->environment() : nullptr;
    if (!environment || !environment->rest)
        return;
    const QString path =
        QStringLiteral("/queue/%1/caller/%2/pickup")
            .arg(QString::fromLatin1(QUrl::toPercentEncoding(m_server.queue->id())),
                 QString::fromLatin1(QUrl::toPercentEncoding(id())));
    serverRequest::send(
        *environment->rest, this, QNetworkAccessManager::PostOperation, path, {},
        serverRequest::answerHandler([this, environment](const sessionAnswer &answer) {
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
            emit selfRemoveItem();
        }));
}

} // namespace zov
