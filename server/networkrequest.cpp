/*
 * Carries one HTTP request from its creation to its answer. The constructors and setters fill in
 * the request, the body and the operation. setReply links a reply's signals to the request's own
 * and schedules the reply's deletion after either outcome. finishedCheck passes the reply's finish
 * on as finished() only when the reply has no error, so a failure is delivered through
 * errorOccurred alone. Each request takes its id from the shared atomic counter; copies keep the
 * source's id and share its reply.
 */
#include "networkrequest.h"

#include <QJsonDocument>

namespace zov {

networkRequest::networkRequest() = default;

networkRequest::networkRequest(QNetworkAccessManager::Operation operation,
                               const QNetworkRequest &request, const QByteArray &body)
    : m_request(request)
    , m_data(body)
    , m_operation(operation)
{}

// Naming m_id here skips its default initialiser, so a copy draws no new number from the counter.
networkRequest::networkRequest(const networkRequest &other)
    : QObject()
    , m_id(other.m_id)
{
    *this = other;
}

networkRequest &networkRequest::operator=(const networkRequest &other)
{
    // A request assigned to itself is left unchanged.
    if (this == &other)
        return *this;
    m_request = other.m_request;
    m_data = other.m_data;
    m_operation = other.m_operation;
    m_id = other.m_id;
    m_retryCount = other.m_retryCount;
    m_userData = other.m_userData;
    m_resendAllowed = other.m_resendAllowed;
    m_json = other.m_json;
    // A copy connects the same reply to itself through setReply, so the reply's signals reach both
    // objects.
    setReply(other.m_reply);
    return *this;
}

void networkRequest::setData(const QByteArray &body)
{
    m_data = body;
}

void networkRequest::setData(const QJsonObject &body)
{
    // JSON bodies are compact and mark the request as JSON.
    m_json = true;
    m_data = QJsonDocument(body).toJson(QJsonDocument::Compact);
}

void networkRequest::setData(const QJsonArray &body)
{
    m_json = true;
    m_data = QJsonDocument(body).toJson(QJsonDocument::Compact);
}

void networkRequest::setRawHeader(const QByteArray &name, const QByteArray &value)
{
    m_request.setRawHeader(name, value);
}

void networkRequest::setReply(QNetworkReply *reply)
{
    // Setting the same reply again does nothing and adds no connections.
    if (reply == m_reply)
        return;
    m_reply = reply;
    // A null reply only clears the pointer.
    if (!reply)
        return;
    // Qt::UniqueConnection keeps a reply that is set again later from being connected twice to the
    // same slot.
    connect(reply, &QNetworkReply::finished, this, &networkRequest::finishedCheck,
            Qt::UniqueConnection);
    connect(reply, &QNetworkReply::errorOccurred, this, &networkRequest::errorOccurred,
            Qt::UniqueConnection);
    connect(reply, &QNetworkReply::downloadProgress, this, &networkRequest::downloadProgress,
            Qt::UniqueConnection);
    // Handlers run while the reply still exists: its deletion waits for the event loop.
    connect(this, &networkRequest::finished, reply, &QObject::deleteLater, Qt::UniqueConnection);
    connect(this, &networkRequest::errorOccurred, reply, &QObject::deleteLater,
            Qt::UniqueConnection);
}

QByteArray networkRequest::replyData() const
{
    // An aborted reply is closed: nothing to read.
    return m_reply && m_reply->isOpen() ? m_reply->readAll() : QByteArray();
}

int networkRequest::statusCode() const
{
    // Without the status attribute, toInt gives 0.
    return m_reply ? m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() : 0;
}

void networkRequest::finishedCheck()
{
    // A failed reply has already been announced through errorOccurred.
    if (m_reply && m_reply->error() == QNetworkReply::NoError)
        emit finished();
}

} // namespace zov
