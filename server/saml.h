#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <QUrl>
#include <chrono>
#include <functional>

namespace zov {

class restAPIManager;
struct sessionAnswer;

/*
 * Logs a user in through the service's single sign-on. login(email) asks the service for its
 * sign-on page and a cookie, opens the page in the system browser, and polls every 3 s whether
 * the sign-on has finished; the answer that carries the tokens is handed on through
 * authorizationSuccess (the connection manager takes it like a password login's tokens).
 *
 * Only http and https pages are opened. An attempt ends with its tokens, with the service's
 * refusal, with cancel() (the panel is left or another login starts) or when the sign-on has not
 * finished within the polling limit; answers that arrive for an ended attempt are dropped.
 */
class saml : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool blocked READ blocked NOTIFY blockedChanged)

public:
    using browserFunction = std::function<bool(const QUrl &)>;

    explicit saml(QObject *parent = nullptr);
    // The REST client, set once by connectionManager::init (the application builds it later).
    void setRestAPIManager(restAPIManager *rest) { m_rest = rest; }

    // True while the sign-on request is in flight.
    bool blocked() const { return m_blocked; }
    bool polling() const { return m_pollTimer.isActive(); }
    // The address of the last login.
    QString email() const { return m_email; }

    // Opens the sign-on page; the system browser by default.
    void setBrowserFunction(browserFunction open) { m_openBrowser = std::move(open); }
    void setPollInterval(std::chrono::milliseconds interval) { m_pollTimer.setInterval(interval); }
    // How long a sign-on may take in the browser before polling gives up.
    void setPollLimit(std::chrono::milliseconds limit) { m_pollLimit = limit; }
    // How long one request may stay without an answer.
    void setRequestTimeout(std::chrono::milliseconds timeout) { m_requestTimeout = timeout; }

public slots:
    void login(const QString &email);
    void cancel();

signals:
    void authorizationSuccess(const QString &accessToken, const QString &refreshToken,
                              int expiresIn);
    void aliasNotFound(const QString &email);
    // The sign-on request got no answer from the service (unreachable or timed out).
    void connectionFailed();
    void blockedChanged();

private slots:
    void poll();

private:
    void signOnAnswered(const sessionAnswer &answer);
    void pollAnswered(const sessionAnswer &answer);
    void setBlocked(bool blocked);
    void stopPolling();

    restAPIManager *m_rest = nullptr;
    QString m_cookie;
    QString m_email;
    QTimer m_pollTimer;
    bool m_blocked = false;
    // Each login or cancel starts a new attempt; answers of older attempts are dropped.
    int m_attempt = 0;
    QElapsedTimer m_pollingSince;
    std::chrono::milliseconds m_pollLimit = std::chrono::minutes(10);
    std::chrono::milliseconds m_requestTimeout = std::chrono::seconds(30);
    browserFunction m_openBrowser;
};

} // namespace zov
