#pragma once

#include <QList>
#include <QMutex>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QString>
#include <QUrl>

namespace zov {

class networkRequest;

/*
 * The program's HTTP client for the service's REST API. Every request to the service (scheme,
 * host and port of the API base address) carries the user agent, the language, the cache
 * preference and the bearer token; requests to other addresses get none of them. It attaches
 * each reply to its networkRequest, logs network errors, reports a refused token through
 * authorizationFailed, and frees each request after its answer has been delivered.
 *
 * Replies that carry a token are never written to the disk cache, and service requests always
 * go to the network, so lists never come from a stale copy.
 */
class restAPIManager : public QNetworkAccessManager
{
    Q_OBJECT
    Q_PROPERTY(QString acceptLanguage READ acceptLanguage WRITE setAcceptLanguage NOTIFY
                   acceptLanguageChanged)
    Q_PROPERTY(QString accessToken READ accessToken WRITE setAccessToken NOTIFY accessTokenChanged)

public:
    explicit restAPIManager(QObject *parent = nullptr);
    // A per-engine copy of the main instance: same headers and token, no disk cache.
    restAPIManager(QObject *parent, const restAPIManager &main);
    ~restAPIManager() override;

    // Starts the request; from here on it belongs to the client.
    void send(zov::networkRequest *request);

    // The getters may be called from the threads of per-engine copies.
    QString acceptLanguage() const;
    void setAcceptLanguage(const QString &value);
    QString accessToken() const;
    void setAccessToken(const QString &value);
    QString userAgent() const;
    void setUserAgent(const QString &value);
    QUrl apiUrl() const;
    // Overrides the base address (a setting); ignored unless https, or http on loopback.
    void setApiUrl(const QUrl &url);

    static QString defaultUserAgent();
    bool isServiceUrl(const QUrl &url) const;

public slots:
    void sendLog(const QString &data);
    // Drops the caches and connections; the requests still waiting for an answer end with
    // OperationCanceledError.
    void clear();
    void requestClear() { emit requestClearSig(); }

signals:
    void authorizationFailed();
    void userAgentChanged();
    void acceptLanguageChanged();
    void accessTokenChanged();
    void requestClearSig();

protected:
    QNetworkReply *createRequest(Operation operation, const QNetworkRequest &request,
                                 QIODevice *outgoingData) override;

private:
    friend class accessFactory;

    // The four values below are read and written under the lock.
    QString read(const QString &member) const;
    bool store(QString &member, const QString &value);
    void takeValues(const restAPIManager &main);
    void addServiceHeaders(QNetworkRequest &request) const;
    static void guardRedirects(QNetworkReply *reply, bool carriesToken);
    void logError(zov::networkRequest *request, QNetworkReply::NetworkError code);
    void release(zov::networkRequest *request);

    mutable QMutex m_lock;
    QString m_acceptLanguage = QStringLiteral("English");
    QString m_accessToken;
    QString m_userAgent;
    QUrl m_apiUrl;

    QList<zov::networkRequest *> m_pending;
    zov::networkRequest *m_sending = nullptr;
};

} // namespace zov
