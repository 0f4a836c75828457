#pragma once

#include <QByteArray>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <atomic>

namespace zov {

/*
 * One HTTP request with what its caller needs when the answer comes: operation, request, body,
 * the reply once under way, caller data, and the signals that deliver the outcome. Callers create
 * it with new and hand it to restAPIManager::send, which owns and frees it after the answer has
 * been delivered; exactly one of finished() or errorOccurred() is emitted.
 */
class networkRequest : public QObject
{
    Q_OBJECT

public:
    networkRequest();
    networkRequest(QNetworkAccessManager::Operation operation, const QNetworkRequest &request,
                   const QByteArray &body);
    // Copies share the reply (with the same connections) and keep the id.
    networkRequest(const networkRequest &other);
    networkRequest &operator=(const networkRequest &other);

    void setData(const QByteArray &body);
    void setData(const QJsonObject &body);
    void setData(const QJsonArray &body);
    void setRawHeader(const QByteArray &name, const QByteArray &value);
    void setRequest(const QNetworkRequest &request) { m_request = request; }
    void setOperation(QNetworkAccessManager::Operation operation) { m_operation = operation; }
    void setResendAllowed(bool allowed) { m_resendAllowed = allowed; }
    void setUserData(const QString &key, const QVariant &value) { m_userData.insert(key, value); }
    void setReply(QNetworkReply *reply);
    void increaseRetryCount() { ++m_retryCount; }

    bool containsUserData(const QString &key) const { return m_userData.contains(key); }
    QVariant userData(const QString &key) const { return m_userData.value(key); }
    // Everything still readable from the reply; reading consumes it.
    QByteArray replyData() const;
    // The HTTP status, 0 without a reply or without a status.
    int statusCode() const;

    const QNetworkRequest &request() const { return m_request; }
    QNetworkReply *reply() const { return m_reply; }
    const QByteArray &data() const { return m_data; }
    QNetworkAccessManager::Operation operation() const { return m_operation; }
    int id() const { return m_id; }
    int retryCount() const { return m_retryCount; }
    bool resendAllowed() const { return m_resendAllowed; }
    bool isJson() const { return m_json; }

signals:
    void finished();
    void errorOccurred(QNetworkReply::NetworkError code);
    void downloadProgress(qint64 bytesReceived, qint64 bytesTotal);

private slots:
    void finishedCheck();

private:
    // Requests are also made in the QML engine's network threads.
    static inline std::atomic<int> m_idCounter{0};

    QNetworkRequest m_request;
    QPointer<QNetworkReply> m_reply;
    QByteArray m_data;
    QNetworkAccessManager::Operation m_operation = QNetworkAccessManager::GetOperation;
    int m_id = m_idCounter++;
    int m_retryCount = 0;
    QHash<QString, QVariant> m_userData;
    bool m_resendAllowed = true;
    bool m_json = false;
};

} // namespace zov

Q_DECLARE_METATYPE(zov::networkRequest)
