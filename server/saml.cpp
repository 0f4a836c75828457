/*
 * Runs one single sign-on attempt at a time. login sends the sign-on request and tags its answer
 * handler with a new attempt number. signOnAnswered opens the returned https page with the browser
 * function and starts polling, and pollAnswered ends the attempt with tokens or a refusal. cancel,
 * the polling limit and every new login raise m_attempt, so answers still in flight for an older
 * attempt are dropped.
 */
#include "saml.h"

#include "logger.h"
#include "logmodulename.h"
#include "networkrequest.h"
#include "restapimanager.h"
#include "sessionrequests.h"
#include "utility.h"

#include <QDesktopServices>
#include <QJsonDocument>
#include <QJsonObject>

namespace zov {

saml::saml(QObject *parent)
    : QObject(parent)
    , m_openBrowser([](const QUrl &url) { return QDesktopServices::openUrl(url); })
{
    m_pollTimer.setInterval(std::chrono::seconds(3));
    connect(&m_pollTimer, &QTimer::timeout, this, &saml::poll);
}

void saml::setBlocked(bool blocked)
{
    // Emits only on a real change, so the setBlocked(false) inside every cancel stays silent when
    // nothing was blocked.
    if (m_blocked == blocked)
        return;
    m_blocked = blocked;
    emit blockedChanged();
}

void saml::stopPolling()
{
    m_pollTimer.stop();
}

void saml::cancel()
{
    // Raising the number makes every answer already in flight compare unequal and be ignored:
    // login makes attempt 1, cancel makes it 2, and a late answer for 1 is dropped.
    ++m_attempt;
    stopPolling();
    setBlocked(false);
}

void saml::login(const QString &email)
{
    // While a sign-on request is in flight, another login is ignored.
    if (m_blocked || !m_rest)
        return;
    const int attempt = ++m_attempt;
    m_email = email;
    networkRequest *request = sessionRequests(m_rest->apiUrl(), m_requestTimeout).signOn(email);
    sessionRequests::whenAnswered(request, this, [this, attempt](const sessionAnswer &answer) {
        if (attempt == m_attempt)
            signOnAnswered(answer);
    });
    setBlocked(true);
    m_rest->send(request);
}

void saml::signOnAnswered(const sessionAnswer &answer)
{
    setBlocked(false);
    if (answer.failed()) {
        stopPolling();
        // A 404 means the service knows no such address; an unanswered request reports a
        // connection failure; any other failure ends without a signal.
        if (answer.error == QNetworkReply::ContentNotFoundError)
            emit aliasNotFound(m_email);
        else if (answer.unanswered())
            emit connectionFailed();
        return;
    }
    const QJsonObject reply = QJsonDocument::fromJson(answer.body).object();
    if (!reply.contains(u"cookie") || !reply.contains(u"url")) {
        stopPolling();
        return;
    }
    // The service hands over an address; only a secure web page is opened, never a local file,
    // another program's scheme or a page that anyone on the way could replace.
    const QUrl page(reply.value(u"url").toString(), QUrl::TolerantMode);
    if (page.scheme() != u"https") {
        logger::instance()->warning(moduleName(this), u"sign-on page refused"_qs, page.scheme());
        stopPolling();
        return;
    }
    // The cookie is kept because every poll sends it together with the address.
    m_cookie = utility::parseString(reply.value(u"cookie"));
    m_openBrowser(page);
    // The polling limit is counted from the moment the page is opened. The first poll goes out at
    // once rather than one interval later.
    m_pollingSince.start();
    poll();
    m_pollTimer.start();
}

void saml::poll()
{
    // With the default limit, 600000 ms after the page opened the attempt is cancelled.
    if (m_pollingSince.isValid() && m_pollingSince.elapsed() >= m_pollLimit.count()) {
        logger::instance()->warning(moduleName(this), u"single sign-on did not finish in time"_qs);
        cancel();
        return;
    }
    // Polls read the attempt number without raising it, so they belong to the login that opened
    // the page.
    const int attempt = m_attempt;
    networkRequest *request =
        sessionRequests(m_rest->apiUrl(), m_requestTimeout).signOnPoll(m_email, m_cookie);
    sessionRequests::whenAnswered(request, this, [this, attempt](const sessionAnswer &answer) {
        if (attempt == m_attempt)
            pollAnswered(answer);
    });
    m_rest->send(request);
}

void saml::pollAnswered(const sessionAnswer &answer)
{
    if (answer.failed()) {
        // Any other error: not signed in yet, the timer polls again.
        if (answer.error == QNetworkReply::AuthenticationRequiredError) {
            cancel();
            emit aliasNotFound(m_email);
        }
        return;
    }
    // One final answer ends the attempt, with or without tokens.
    cancel();
    const QJsonObject reply = QJsonDocument::fromJson(answer.body).object();
    if (reply.contains(u"access_token") && reply.contains(u"refresh_token") &&
        reply.contains(u"expires_in")) {
        emit authorizationSuccess(utility::parseString(reply.value(u"access_token")),
                                  utility::parseString(reply.value(u"refresh_token")),
                                  utility::parseInt(reply.value(u"expires_in"), -1));
    }
}

} // namespace zov
