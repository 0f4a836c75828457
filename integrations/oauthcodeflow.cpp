/*
 * Runs OAuth 2 sign-ins and token refreshes. grant() opens the loopback listener, builds the
 * authorization address with a random state and an S256 challenge, opens the browser and starts
 * the sign-in timeout. answerBrowser() accepts only the GET request carrying that state, then
 * exchangeCode() posts the code with the verifier. The device grant goes grantDevice(),
 * takeDeviceCode(), then repeated pollDevice() calls. signInPending() is true while m_state or
 * m_deviceCode is non-empty, so clearing those ends a sign-in, and late replies are dropped by
 * comparing against them. Every token reply ends in takeTokens(), which stores the token and
 * expiry and emits the result.
 */
#include "oauthcodeflow.h"

#include <QCryptographicHash>
#include <QDesktopServices>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrlQuery>

namespace zov {

namespace {

// Returns the given number of system-random bytes as base64url without padding: 24 bytes give 32
// characters, 48 give 64.
QString randomText(int bytes)
{
    QByteArray raw(bytes, Qt::Uninitialized);
    QRandomGenerator::system()->generate(raw.begin(), raw.end());
    return QString::fromLatin1(
        raw.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

// Percent-encodes each name and value and joins the pairs with "&", e.g. ("a", "x+y") becomes
// "a=x%2By"; an empty list gives an empty body.
QByteArray formBody(const QList<std::pair<QString, QString>> &fields)
{
    QByteArray body;
    for (const auto &[name, value] : fields) {
        if (!body.isEmpty())
            body += '&';
        body += QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value);
    }
    return body;
}

// The device code while its request is under way.
const QLatin1String deviceCodeAsked("\x01asked");

// Sent with 200 only to the browser request that completes the sign-in under way.
const QByteArray answerPage =
    "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Signed in</title></head>"
    "<body><p>You are signed in. You can close this window.</p></body></html>";

} // namespace

oauthCodeFlow::oauthCodeFlow(QObject *parent)
    : QObject(parent)
{
    // Single-shot, and restarted only after each answer, so a new poll never overlaps the one
    // still waiting.
    m_pollTimer.setSingleShot(true);
    m_pollTimer.setInterval(m_basePollMs);
    connect(&m_pollTimer, &QTimer::timeout, this, &oauthCodeFlow::pollDevice);
    m_signInTimer.setSingleShot(true);
    // Default sign-in timeout; on expiry the sign-in is cancelled, closing its listener, before
    // failed is emitted.
    m_signInTimer.setInterval(std::chrono::minutes(5));
    connect(&m_signInTimer, &QTimer::timeout, this, [this] {
        cancelSignIn();
        emit failed(QStringLiteral("timeout"),
                    QStringLiteral("the browser did not come back from the sign-in"));
    });
}

oauthCodeFlow::~oauthCodeFlow() = default;

void oauthCodeFlow::setClient(const QString &id, const QString &secret)
{
    m_clientId = id;
    m_clientSecret = secret;
}

quint16 oauthCodeFlow::listeningPort() const
{
    // While listening, this is the port actually bound, e.g. the one the system picked for m_port
    // 0; otherwise the configured port.
    return m_listener && m_listener->isListening() ? m_listener->serverPort() : m_port;
}

QString oauthCodeFlow::redirectUri() const
{
    if (m_redirectUri)
        return m_redirectUri(listeningPort());
    return QStringLiteral("http://localhost:%1").arg(listeningPort());
}

void oauthCodeFlow::setDeviceGrant(const QUrl &deviceCodeUrl, const QString &grantType,
                                   std::function<QUrl(const QJsonObject &)> connectPage)
{
    m_deviceCodeUrl = deviceCodeUrl;
    m_deviceGrantType = grantType;
    m_connectPage = std::move(connectPage);
}

void oauthCodeFlow::setPollInterval(int ms, int slowDownStepMs)
{
    // The running interval is reset as well, so a slow_down increase does not outlive a new
    // setting.
    m_basePollMs = ms;
    m_slowDownStepMs = slowDownStepMs;
    m_pollTimer.setInterval(ms);
}

void oauthCodeFlow::cancelSignIn()
{
    stopDeviceGrant();
    // With state and verifier cleared the browser sign-in is no longer pending, and a late
    // redirect gets a 404.
    m_state.clear();
    m_verifier.clear();
    stopListening();
}

void oauthCodeFlow::clearTokens()
{
    cancelSignIn();
    m_token.clear();
    m_expiresAt = {};
    setRefreshToken(QString());
}

void oauthCodeFlow::setRefreshToken(const QString &token)
{
    // No signal when nothing changes, e.g. clearTokens() without a refresh token emits nothing.
    if (m_refreshToken == token)
        return;
    m_refreshToken = token;
    emit refreshTokenChanged(token);
}

bool oauthCodeFlow::grant()
{
    // A pending sign-in continues as it is; no second listener or browser page is opened.
    if (signInPending())
        return true;
    if (!listen())
        return false;
    m_state = randomText(24);
    // Taken after listen(), so the address carries the bound port; kept because the exchange must
    // repeat it exactly.
    m_grantRedirect = redirectUri();
    m_verifier = randomText(48);
    // base64url SHA-256 of the verifier without padding (43 characters), sent with method S256.
    const QByteArray challenge =
        QCryptographicHash::hash(m_verifier.toLatin1(), QCryptographicHash::Sha256)
            .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    QUrlQuery query;
    const QList<std::pair<QString, QString>> fields{
        {QStringLiteral("response_type"), QStringLiteral("code")},
        {QStringLiteral("client_id"), m_clientId},
        {QStringLiteral("redirect_uri"), m_grantRedirect},
        {QStringLiteral("scope"), m_scopes.join(u' ')},
        {QStringLiteral("state"), m_state},
        {QStringLiteral("code_challenge"), QString::fromLatin1(challenge)},
        {QStringLiteral("code_challenge_method"), QStringLiteral("S256")}};
    QUrl page = m_authorizationUrl;
    // The query is already percent-encoded, so StrictMode keeps the values as encoded.
    page.setQuery(QString::fromLatin1(formBody(fields)), QUrl::StrictMode);
    const bool opened = m_open ? m_open(page) : QDesktopServices::openUrl(page);
    // No browser: the cleared state ends the pending sign-in, and the listener closes.
    if (!opened) {
        m_state.clear();
        stopListening();
        return false;
    }
    // The timeout runs only once the browser has opened.
    m_signInTimer.start();
    return true;
}

bool oauthCodeFlow::listen()
{
    // Both servers are created once, parented to this object, and reused by later sign-ins.
    if (!m_listener) {
        m_listener = new QTcpServer(this);
        m_listener6 = new QTcpServer(this);
        for (QTcpServer *listener : {m_listener.data(), m_listener6.data()})
            connect(listener, &QTcpServer::newConnection, this,
                    [this, listener] { acceptBrowser(listener); });
    }
    if (m_listener->isListening())
        return true;
    // A free port (0) on 127.0.0.1 may be taken on ::1: another one is tried.
    const int attempts = m_port == 0 ? 5 : 1;
    // Five attempts when the system picks the port, one for a configured port.
    for (int attempt = 0; attempt < attempts; ++attempt) {
        // When IPv4 cannot listen, e.g. the configured port is taken, the sign-in fails at once.
        if (!m_listener->listen(QHostAddress::LocalHost, m_port))
            return false;
        // ::1 listens at the port just bound on 127.0.0.1.
        if (m_listener6->listen(QHostAddress::LocalHostIPv6, m_listener->serverPort()))
            return true;
        // Without IPv6 on this machine no browser reaches ::1 either.
        const QAbstractSocket::SocketError error = m_listener6->serverError();
        if (error == QAbstractSocket::UnsupportedSocketOperationError ||
            error == QAbstractSocket::SocketAddressNotAvailableError)
            return true;
        // Closing IPv4 lets the next attempt pick another free port; a configured port has no next
        // attempt and ends false.
        m_listener->close();
    }
    return false;
}

void oauthCodeFlow::stopListening()
{
    m_signInTimer.stop();
    if (m_listener)
        m_listener->close();
    if (m_listener6)
        m_listener6->close();
}

void oauthCodeFlow::acceptBrowser(QTcpServer *listener)
{
    // Drains every pending connection; each socket deletes itself once disconnected.
    while (QTcpSocket *socket = listener->nextPendingConnection()) {
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { answerBrowser(socket); });
    }
}

void oauthCodeFlow::answerBrowser(QTcpSocket *socket)
{
    // Only the request line matters; a browser's request head is small.
    if (!socket->canReadLine()) {
        // More than 16 KiB without a line end is aborted rather than buffered further.
        if (socket->bytesAvailable() > 16 * 1024)
            socket->abort();
        return;
    }
    // "GET /?code=abc&state=xyz HTTP/1.1" gives "GET" at 0 and "/?code=abc&state=xyz" at 1;
    // value() yields an empty array for a missing part.
    const QList<QByteArray> requestLine = socket->readLine(8 * 1024).trimmed().split(' ');
    const QUrl target(QString::fromLatin1(requestLine.value(1)));
    const QUrlQuery query(target);
    const QString state = query.queryItemValue(QStringLiteral("state"), QUrl::FullyDecoded);
    // Other requests, such as a browser's extra fetches without the state, get 404 and leave the
    // sign-in waiting.
    const bool ours = signInPending() && requestLine.value(0) == "GET" && state == m_state;
    const QByteArray status = ours ? "200 OK" : "404 Not Found";
    const QByteArray body = ours ? answerPage : QByteArray("Not found");
    socket->write("HTTP/1.1 " + status + "\r\nContent-Type: text/html; charset=utf-8\r\n" +
                  "Content-Length: " + QByteArray::number(body.size()) +
                  "\r\nConnection: close\r\n\r\n" + body);
    // Connection: close and the disconnect end the socket once the answer is written.
    socket->disconnectFromHost();
    if (!ours)
        return;
    // State cleared and listener closed before the error or exchange, so a second redirect with
    // the same state is refused.
    m_state.clear();
    stopListening();
    if (query.hasQueryItem(QStringLiteral("error"))) {
        emit failed(query.queryItemValue(QStringLiteral("error"), QUrl::FullyDecoded),
                    query.queryItemValue(QStringLiteral("error_description"), QUrl::FullyDecoded));
        return;
    }
    exchangeCode(query.queryItemValue(QStringLiteral("code"), QUrl::FullyDecoded));
}

void oauthCodeFlow::exchangeCode(const QString &code)
{
    // redirect_uri repeats m_grantRedirect: the listener is closed now, so redirectUri() might
    // give a different port, e.g. 0 for a system-picked one.
    QList<std::pair<QString, QString>> fields{
        {QStringLiteral("grant_type"), QStringLiteral("authorization_code")},
        {QStringLiteral("code"), code},
        {QStringLiteral("redirect_uri"), m_grantRedirect},
        {QStringLiteral("client_id"), m_clientId},
        {QStringLiteral("code_verifier"), m_verifier}};
    // The secret is sent only when one is set.
    if (!m_clientSecret.isEmpty())
        fields.append({QStringLiteral("client_secret"), m_clientSecret});
    // The verifier is used for one exchange only.
    m_verifier.clear();
    requestTokens(fields, m_tokenUrl, false);
}

void oauthCodeFlow::refresh()
{
    // Without a refresh token nothing is sent and failure is reported at once.
    if (m_refreshToken.isEmpty()) {
        emit failed(QStringLiteral("request failed"), QStringLiteral("no refresh token"));
        return;
    }
    QList<std::pair<QString, QString>> fields{
        {QStringLiteral("grant_type"), QStringLiteral("refresh_token")},
        {QStringLiteral("refresh_token"), m_refreshToken},
        {QStringLiteral("client_id"), m_clientId}};
    if (!m_clientSecret.isEmpty())
        fields.append({QStringLiteral("client_secret"), m_clientSecret});
    // refreshing=true lets a CRM refusal also emit refreshRefused.
    requestTokens(fields, m_refreshUrl.isValid() ? m_refreshUrl : m_tokenUrl, true);
}

QNetworkReply *oauthCodeFlow::postForm(const QUrl &url,
                                       const QList<std::pair<QString, QString>> &fields)
{
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader,
                      QStringLiteral("application/x-www-form-urlencoded"));
    request.setRawHeader("Accept", "application/json");
    // The User-Agent header is set only when an agent is given.
    if (!m_userAgent.isEmpty())
        request.setHeader(QNetworkRequest::UserAgentHeader, m_userAgent);
    return m_network->post(request, formBody(fields));
}

bool oauthCodeFlow::grantDevice()
{
    if (signInPending())
        return true;
    if (!m_network)
        return false;
    // Marks the sign-in as under way until the device code comes or the request fails.
    m_deviceCode = deviceCodeAsked;
    QList<std::pair<QString, QString>> fields{
        {QStringLiteral("response_type"), QStringLiteral("device_code")},
        {QStringLiteral("client_id"), m_clientId}};
    // scope is sent only when scopes are set.
    if (!m_scopes.isEmpty())
        fields.append({QStringLiteral("scope"), m_scopes.join(u' ')});
    QNetworkReply *reply = postForm(m_deviceCodeUrl, fields);
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        reply->deleteLater();
        // Forgotten meanwhile (switched off, signed out): the code is not taken.
        if (m_deviceCode == deviceCodeAsked)
            takeDeviceCode(QJsonDocument::fromJson(reply->readAll()).object());
    });
    return true;
}

void oauthCodeFlow::takeDeviceCode(const QJsonObject &reply)
{
    const QString deviceCode = reply.value(u"device_code").toString();
    // A page is asked for only when a connect-page function is set and the reply has both
    // device_code and verification_uri; otherwise it stays invalid and the grant fails.
    const QUrl page = m_connectPage && !deviceCode.isEmpty() &&
                              !reply.value(u"verification_uri").toString().isEmpty()
                          ? m_connectPage(reply)
                          : QUrl();
    if (!page.isValid()) {
        m_deviceCode.clear();
        // Fails with the CRM's error when the reply carries one, else with "request failed".
        emit failed(reply.contains(u"error") ? reply.value(u"error").toString()
                                             : QStringLiteral("request failed"),
                    reply.value(u"error_description").toString());
        return;
    }
    // The real code replaces the marker, and the interval returns to its base so an earlier
    // slow_down does not carry over.
    m_deviceCode = deviceCode;
    m_pollTimer.setInterval(m_basePollMs);
    const bool opened = m_open ? m_open(page) : QDesktopServices::openUrl(page);
    if (!opened) {
        m_deviceCode.clear();
        emit failed(QStringLiteral("request failed"), QStringLiteral("no browser"));
        return;
    }
    // The first poll comes one interval after the page opens.
    m_pollTimer.start();
}

void oauthCodeFlow::pollDevice()
{
    // A grant stopped meanwhile, or no network, makes this timeout do nothing.
    if (m_deviceCode.isEmpty() || !m_network)
        return;
    QList<std::pair<QString, QString>> fields{
        {QStringLiteral("grant_type"), m_deviceGrantType},
        {QStringLiteral("client_id"), m_clientId},
        {QStringLiteral("code"), m_deviceCode}};
    if (!m_clientSecret.isEmpty())
        fields.append({QStringLiteral("client_secret"), m_clientSecret});
    // Copied so the reply can be matched against the grant that sent it.
    const QString asked = m_deviceCode;
    QNetworkReply *reply = postForm(m_tokenUrl, fields);
    connect(reply, &QNetworkReply::finished, this, [this, reply, asked] {
        reply->deleteLater();
        // A grant that was stopped or started anew meanwhile is not this reply's.
        if (asked != m_deviceCode)
            return;
        const QJsonObject json = QJsonDocument::fromJson(reply->readAll()).object();
        const QString error = json.value(u"error").toString();
        // Not approved yet: poll again after the same interval.
        if (error == u"authorization_pending") {
            m_pollTimer.start();
            return;
        }
        if (error == u"slow_down") {
            // With 5000 ms base and 5000 ms step, a first slow_down gives 10000 ms and a second
            // 15000 ms.
            m_pollTimer.setInterval(m_pollTimer.interval() + m_slowDownStepMs);
            m_pollTimer.start();
            return;
        }
        // Any other answer, tokens or an error, ends the device grant before takeTokens handles it
        // as a non-refresh reply.
        m_deviceCode.clear();
        takeTokens(reply, json, false);
    });
}

void oauthCodeFlow::stopDeviceGrant()
{
    m_pollTimer.stop();
    m_deviceCode.clear();
}

void oauthCodeFlow::requestTokens(const QList<std::pair<QString, QString>> &fields,
                                  const QUrl &url, bool refreshing)
{
    // Without a network manager nothing is sent and failure is reported at once.
    if (!m_network) {
        emit failed(QStringLiteral("request failed"), QStringLiteral("no network"));
        return;
    }
    QNetworkReply *reply = postForm(url, fields);
    connect(reply, &QNetworkReply::finished, this, [this, reply, refreshing] {
        reply->deleteLater();
        takeTokens(reply, QJsonDocument::fromJson(reply->readAll()).object(), refreshing);
    });
}

void oauthCodeFlow::takeTokens(QNetworkReply *reply, const QJsonObject &json, bool refreshing)
{
    const QString token = json.value(u"access_token").toString();
    // Fails on a network error or a missing access token; a CRM error on a refresh emits
    // refreshRefused first, and a failure without an error key reports the network error number.
    if (reply->error() != QNetworkReply::NoError || token.isEmpty()) {
        if (refreshing && json.contains(u"error"))
            emit refreshRefused();
        if (json.contains(u"error"))
            emit failed(json.value(u"error").toString(),
                        json.value(u"error_description").toString());
        else
            emit failed(QStringLiteral("request failed"),
                        QStringLiteral("error code: %1").arg(int(reply->error())));
        return;
    }
    m_token = token;
    // toVariant() accepts a number or a numeric string: 3600 gives now plus one hour; missing or 0
    // gives an invalid time.
    const qint64 lifetime = json.value(u"expires_in").toVariant().toLongLong();
    m_expiresAt = lifetime > 0 ? QDateTime::currentDateTimeUtc().addSecs(lifetime)
                               : QDateTime();
    // Emitted before the refresh token and granted, so listeners can read the CRM's extra keys
    // first.
    emit tokensReceived(json);
    const QString refreshToken = json.value(u"refresh_token").toString();
    // A reply without a refresh token keeps the one held.
    if (!refreshToken.isEmpty())
        setRefreshToken(refreshToken);
    emit granted();
}

} // namespace zov
