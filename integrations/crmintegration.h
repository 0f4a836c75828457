#pragma once

#include <QNetworkReply>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <chrono>
#include <functional>

class QNetworkAccessManager;
class QNetworkRequest;

namespace zovPref {
class integrationItem;
}

namespace zov {

class call;
class restAPIManager;
class settings;

/*
 * What the CRM integrations reach beyond themselves: the service's REST client (the CRM records
 * and the server-side look-ups), the settings with the selected user's preference items, the
 * network access manager for the CRMs' own addresses, the browser and the clock. The container
 * owns one and hands it to each integration; tests replace the browser and the clock.
 */
struct crmEnvironment
{
    restAPIManager *rest = nullptr;
    settings *store = nullptr;
    QNetworkAccessManager *network = nullptr;
    // Opens a page in the user's browser; only http and https addresses reach it.
    std::function<bool(const QUrl &)> openBrowser;
    // Seconds since the epoch.
    std::function<qint64()> now;
};

// Helpers shared by the integrations for what comes from outside: caller numbers and addresses.
namespace crm {
// The number as a search term: its digits, after a leading "+" if it has one. A caller id can
// carry anything; nothing but these reaches a CRM's query.
QString phoneCharacters(const QString &number);
// The text percent-encoded for a query value (everything but letters, digits and -._~).
QString queryValue(const QString &text);
// An http or https address with a host; an invalid QUrl for anything else.
QUrl webAddress(const QString &text);
// The same scheme, host and port.
bool sameOrigin(const QUrl &a, const QUrl &b);
// A reply's HTTP status (0 without an answer).
int httpStatus(const QNetworkReply *reply);
} // namespace crm

/*
 * The part every CRM integration shares: the call look-up triggers. Each change of a kept call
 * (and its end, inside the call's destructor) runs one pass that decides per trigger whether the
 * remote number is looked up with the record opened, or only for the call's row.
 *
 * The five triggers fire once per number (per call, for the integrations keyed by call) while a
 * call lasts; the keys of a call are removed exactly when it ends, so a parallel call whose number
 * merely begins with the same digits keeps its own.
 */
class crmIntegration : public QObject
{
    Q_OBJECT

public:
    explicit crmIntegration(QObject *parent = nullptr);

    void setEnvironment(const crmEnvironment *environment) { m_environment = environment; }
    const QStringList &firedTriggers() const { return m_firedTriggers; }
    // The phone-device filter: all devices, or a leg on one of the listed ones.
    bool checkPhoneDevices(const zov::call *call) const;
    // The pass for one call (processCallChange with the call given).
    void processCall(const zov::call *call);
    // How long a look-up waits for the CRM's answer: a stalled connection then fails as any
    // unanswered request does, and the number is asked again later.
    void setLookupTimeout(std::chrono::milliseconds timeout) { m_lookupTimeout = timeout; }

public slots:
    // The pass for the call that sent the change (a kept call's dataChanged or aboutToDelete).
    void processCallChange();

protected:
    // The preference item the pass reads, or null (no user, or not bound yet).
    virtual zovPref::integrationItem *preferences() const = 0;
    // The look-up of the remote number for the call with that id.
    virtual void lookUp(const QString &number, const QString &callId, bool autoOpen) = 0;
    // Lime and Dynamics 365 key the triggers by call id and look up once per call for display.
    virtual bool keyedByCall() const { return false; }

    void clearFiredTriggers() { m_firedTriggers.clear(); }
    // Opens an http(s) page in the browser; anything else is refused.
    bool openPage(const QUrl &url) const;
    qint64 now() const;
    // The CRM's name as its log lines carry it ("hubspot", "pipedrive", ...).
    QString logName() const;
    QNetworkAccessManager *network() const;
    // A GET of the CRM's API with the look-up time-out.
    QNetworkRequest lookupRequest(const QUrl &url) const;
    zov::settings *store() const { return m_environment ? m_environment->store : nullptr; }
    restAPIManager *rest() const { return m_environment ? m_environment->rest : nullptr; }
    const crmEnvironment *environment() const { return m_environment; }

private:
    const crmEnvironment *m_environment = nullptr;
    QStringList m_firedTriggers;
    std::chrono::milliseconds m_lookupTimeout = std::chrono::seconds(15);
};

} // namespace zov
