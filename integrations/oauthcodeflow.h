#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QStringList>
#include <QUrl>
#include <chrono>
#include <functional>

class QNetworkAccessManager;
class QNetworkReply;
class QTcpServer;
class QTcpSocket;

namespace zov {

/*
 * OAuth 2 authorization-code sign-in in the user's browser, answered on a listener on the loopback
 * address, with PKCE (S256) and a fresh state per sign-in; and the refresh of the tokens. The
 * browser is sent to "localhost", which it may try as ::1 before 127.0.0.1, so the listener holds
 * the port on both; a ::1 held by another process fails the sign-in rather than hand it the code.
 * Every value of the token requests goes form-encoded in the body, so a secret or a refresh token
 * with "+", "&" or "=" reaches the CRM as it is.
 *
 * The listener opens only for a sign-in and answers only the browser request that carries the
 * state of the sign-in under way; a second grant while one is pending opens nothing new.
 * The device grant instead asks the CRM for a device code, opens the CRM's connect page with the
 * user code, and polls the token endpoint while the user approves; "slow_down" lengthens the
 * wait between polls.
 *
 * Tokens are held in memory; nothing here logs a token, a code or a secret.
 */
class oauthCodeFlow : public QObject
{
    Q_OBJECT

public:
    explicit oauthCodeFlow(QObject *parent = nullptr);
    ~oauthCodeFlow() override;

    void setNetwork(QNetworkAccessManager *network) { m_network = network; }
    void setOpener(std::function<bool(const QUrl &)> open) { m_open = std::move(open); }
    void setAuthorizationUrl(const QUrl &url) { m_authorizationUrl = url; }
    void setTokenUrl(const QUrl &url) { m_tokenUrl = url; }
    // Where refreshes go when not to the token address.
    void setRefreshUrl(const QUrl &url) { m_refreshUrl = url; }
    // The device grant: the address of the device-code request, the grant type of the polls,
    // and the connect page made from the device-code reply (invalid: no page, the grant fails).
    void setDeviceGrant(const QUrl &deviceCodeUrl, const QString &grantType,
                        std::function<QUrl(const QJsonObject &)> connectPage);
    // The wait between polls and what each "slow_down" adds to it.
    void setPollInterval(int ms, int slowDownStepMs);
    int pollInterval() const { return m_pollTimer.interval(); }
    void setClient(const QString &id, const QString &secret);
    void setScopes(const QStringList &scopes) { m_scopes = scopes; }
    // The loopback port of the listener (0: any free one) and the redirect address the CRM
    // sends the browser to, made from the port; without one "http://localhost:<port>".
    void setListenPort(quint16 port) { m_port = port; }
    void setRedirectUri(std::function<QString(quint16 port)> uri) { m_redirectUri = std::move(uri); }
    quint16 listeningPort() const;
    QString redirectUri() const;
    void setUserAgent(const QByteArray &agent) { m_userAgent = agent; }

    // How long a browser sign-in may wait for the browser to come back (a closed consent tab
    // never does); then it ends with failed("timeout", ...) and its listener closes.
    void setSignInTimeout(std::chrono::milliseconds timeout) { m_signInTimer.setInterval(timeout); }

    QString token() const { return m_token; }
    QString refreshToken() const { return m_refreshToken; }
    QDateTime expiresAt() const { return m_expiresAt; }
    bool signInPending() const { return !m_state.isEmpty() || !m_deviceCode.isEmpty(); }

    // Forgets both tokens (refreshTokenChanged follows when it had one) and any sign-in.
    void clearTokens();
    void setRefreshToken(const QString &token);

    // Starts a sign-in in the browser (nothing when one is pending); false when the listener
    // cannot open or the browser does not start.
    bool grant();
    // Gives up the sign-in under way, in the browser or by device, so the next one starts
    // afresh; its listener closes.
    void cancelSignIn();
    // Starts a device sign-in (nothing when one is pending); false without a network.
    bool grantDevice();
    // Asks for new tokens with the refresh token.
    void refresh();

signals:
    void granted();
    // The CRM refused (its error and description), or the request failed ("request failed").
    void failed(const QString &error, const QString &description);
    // The CRM refused the refresh token (an answer with an error, not a failed request).
    void refreshRefused();
    void refreshTokenChanged(const QString &token);
    // Every token reply as it came, for the keys a CRM adds (its API domain).
    void tokensReceived(const QJsonObject &reply);

private:
    // Opens the listener on both loopback addresses at one port; false when it cannot.
    bool listen();
    void acceptBrowser(QTcpServer *listener);
    void answerBrowser(QTcpSocket *socket);
    void exchangeCode(const QString &code);
    void requestTokens(const QList<std::pair<QString, QString>> &fields, const QUrl &url,
                       bool refreshing);
    QNetworkReply *postForm(const QUrl &url, const QList<std::pair<QString, QString>> &fields);
    void takeTokens(QNetworkReply *reply, const QJsonObject &json, bool refreshing);
    void takeDeviceCode(const QJsonObject &reply);
    void pollDevice();
    void stopDeviceGrant();
    void stopListening();

    QNetworkAccessManager *m_network = nullptr;
    std::function<bool(const QUrl &)> m_open;
    QUrl m_authorizationUrl;
    QUrl m_tokenUrl;
    QUrl m_refreshUrl;
    QUrl m_deviceCodeUrl;
    QString m_deviceGrantType;
    std::function<QUrl(const QJsonObject &)> m_connectPage;
    QString m_deviceCode;
    QTimer m_pollTimer;
    QTimer m_signInTimer;
    int m_basePollMs = 5000;
    int m_slowDownStepMs = 5000;
    QString m_clientId;
    QString m_clientSecret;
    QStringList m_scopes;
    quint16 m_port = 0;
    std::function<QString(quint16)> m_redirectUri;
    QByteArray m_userAgent;
    QPointer<QTcpServer> m_listener;
    QPointer<QTcpServer> m_listener6; // ::1, at the port of m_listener
    QString m_state;
    QString m_verifier;
    // The redirect address of the sign-in under way; the code exchange repeats it.
    QString m_grantRedirect;
    QString m_token;
    QString m_refreshToken;
    QDateTime m_expiresAt;
};

} // namespace zov
