/*
 * Provides shared checks for caller numbers, web addresses and HTTP replies, and the base-class
 * pass that decides when a CRM integration looks up a call's remote number. A call change reaches
 * processCallChange, which passes the sending call to processCall. That pass reads the user's
 * preference item, applies the phone-device filter, and asks the subclass's lookUp either to open
 * the record for a newly met trigger or only to fill the call's row. The keys of fired triggers
 * stay in m_firedTriggers until the call's ending pass removes them. The browser, clock and
 * network come from the crmEnvironment when one is set; the browser and clock fall back to system
 * defaults.
 */
#include "crmintegration.h"

#include "call.h"
#include "channel.h"
#include "channelstatus.h"
#include "integrationitem.h"
#include "phonedevice.h"

#include <QDateTime>
#include <QDesktopServices>
#include <QNetworkAccessManager>

namespace zov {

namespace crm {

QString phoneCharacters(const QString &number)
{
    QString out;
    out.reserve(number.size());
    const QString trimmed = number.trimmed();
    // A "+" counts only at the start. For example, " +46 (0)70-12 " becomes "+46070", and a "+"
    // anywhere else is dropped.
    if (trimmed.startsWith(u'+'))
        out += u'+';
    for (const QChar c : trimmed) {
        if (c >= u'0' && c <= u'9')
            out += c;
    }
    // A text with no digits, such as "+", gives an empty number instead of a bare sign.
    return out == QStringLiteral("+") ? QString() : out;
}

QString queryValue(const QString &text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

QUrl webAddress(const QString &text)
{
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    // Rejects unparsable text and addresses without a host, such as "https:page" or "mailto:x".
    if (!url.isValid() || url.host().isEmpty())
        return {};
    const QString scheme = url.scheme().toLower();
    if (scheme != u"https" && scheme != u"http")
        return {};
    return url;
}

bool sameOrigin(const QUrl &a, const QUrl &b)
{
    return a.isValid() && b.isValid() && a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0 &&
           a.host().compare(b.host(), Qt::CaseInsensitive) == 0 &&
           a.port(a.scheme() == u"http" ? 80 : 443) == b.port(b.scheme() == u"http" ? 80 : 443);
}

int httpStatus(const QNetworkReply *reply)
{
    // A reply without a status attribute, for example after a network error, gives 0.
    return reply ? reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() : 0;
}

} // namespace crm

namespace {
// The direction texts that call->direction() is compared against for the incoming and outgoing
// triggers.
const QLatin1String incoming("IN");
const QLatin1String outgoing("OUT");
} // namespace

crmIntegration::crmIntegration(QObject *parent)
    : QObject(parent)
{}

bool crmIntegration::checkPhoneDevices(const zov::call *call) const
{
    const zovPref::integrationItem *item = preferences();
    if (!item || !call)
        return false;
    // The all-devices switch wins over the device list; an empty list with the switch off matches
    // no call.
    if (item->triggerOnAllPhoneDevices())
        return true;
    const QStringList ids = item->phoneDevicesIds();
    if (ids.isEmpty())
        return false;
    for (const auto &entry : call->channels()->items()) {
        const auto leg = entry.objectCast<channel>();
        if (leg && leg->phoneDevice() && ids.contains(leg->phoneDevice()->id()))
            return true;
    }
    return false;
}

void crmIntegration::processCallChange()
{
    // sender() is null, or not a call, when the slot is invoked directly; processCall then returns
    // at once.
    processCall(qobject_cast<const zov::call *>(sender()));
}

void crmIntegration::processCall(const zov::call *call)
{
    // Only the ancestor call is processed, so the passes for a call's other parts cause no
    // look-ups.
    if (!call || !call->isAncestor())
        return;
    const zovPref::integrationItem *item = preferences();
    if (!item || !item->enabled())
        return;
    const auto party = call->firstCallContact();
    if (!party)
        return;
    const QString number = party->number();
    if (number.isEmpty())
        return;
    const QString callId = call->id();
    // Keys combine this base with a trigger suffix. For a number-keyed integration, "+4670" and
    // "_incoming" give "+4670_incoming".
    const QString keyBase = keyedByCall() ? callId : number;
    const bool ending = call->isDeleting();
    const bool devices = checkPhoneDevices(call);
    const QString direction = call->direction();
    const auto active = call->activeChannel();
    const bool activeUp = active && active->status() == ChannelStatus::Up;
    // Whether the call's ringChannels view has a row, without making the view.
    const bool ringing = call->containsRingChannel();

    // Fires the first candidate that applies and has not fired yet: one opening look-up, with its
    // key recorded. Each list therefore fires at most once per pass.
    const auto fireFirst = [&](std::initializer_list<std::pair<bool, QString>> candidates) {
        for (const auto &[applies, suffix] : candidates) {
            if (!applies)
                continue;
            const QString key = keyBase + suffix;
            if (m_firedTriggers.contains(key))
                continue;
            lookUp(number, callId, true);
            m_firedTriggers.append(key);
            return true;
        }
        return false;
    };

    bool fired = false;
    if (devices) {
        // The order matters: on the ending pass the hangup trigger is tried before the incoming
        // and outgoing ones, which may also still apply.
        fired = fireFirst({{item->triggerOnHangupCall() && ending, QStringLiteral("_hangup")},
                           {item->triggerOnIncomingCall() && direction == incoming && ringing,
                            QStringLiteral("_incoming")},
                           {item->triggerOnOutgoingCall() && direction == outgoing,
                            QStringLiteral("_outgoing")}});
    }
    if (devices && active) {
        // The answer triggers form a second list, so one pass can open the record twice, for
        // example for an outgoing call that is first seen already answered.
        fired |= fireFirst({{item->triggerOnIncomingCallAnswer() && direction == incoming &&
                                 activeUp,
                             QStringLiteral("_incomingAnswer")},
                            {item->triggerOnOutgoingCallAnswer() && direction == outgoing &&
                                 activeUp,
                             QStringLiteral("_outgoingAnswer")}});
    }
    // For a number-keyed integration, every pass without a fired trigger looks the number up again
    // for display. A call-keyed one does this once per call, marked by the bare call id.
    if (!fired) {
        if (!keyedByCall()) {
            lookUp(number, callId, false);
        } else if (!m_firedTriggers.contains(callId)) {
            lookUp(number, callId, false);
            m_firedTriggers.append(callId);
        }
    }
    // Removing the keys on the ending pass lets the same number fire its triggers again on its
    // next call.
    if (ending) {
        // Exactly this call's keys: a parallel call whose number begins the same keeps its own.
        for (const QLatin1String suffix :
             {QLatin1String("_hangup"), QLatin1String("_incoming"), QLatin1String("_outgoing"),
              QLatin1String("_incomingAnswer"), QLatin1String("_outgoingAnswer")})
            m_firedTriggers.removeAll(keyBase + suffix);
        if (keyedByCall())
            m_firedTriggers.removeAll(callId);
    }
}

bool crmIntegration::openPage(const QUrl &url) const
{
    // The address is re-checked from its fully encoded text, so only an http or https page with a
    // host is opened.
    const QUrl page = crm::webAddress(url.toString(QUrl::FullyEncoded));
    if (!page.isValid())
        return false;
    if (m_environment && m_environment->openBrowser)
        return m_environment->openBrowser(page);
    return QDesktopServices::openUrl(page);
}

QString crmIntegration::logName() const
{
    // Keeps the part after the last "::", so "a::b" gives "b".
    return QString::fromLatin1(metaObject()->className()).section(QStringLiteral("::"), -1);
}

QNetworkRequest crmIntegration::lookupRequest(const QUrl &url) const
{
    QNetworkRequest request(url);
    // The timeout is in milliseconds; the default of 15 seconds gives 15000.
    request.setTransferTimeout(int(m_lookupTimeout.count()));
    request.setRawHeader("Accept", "application/json");
    return request;
}

qint64 crmIntegration::now() const
{
    // The environment's clock wins, so tests can fix the time.
    if (m_environment && m_environment->now)
        return m_environment->now();
    return QDateTime::currentSecsSinceEpoch();
}

QNetworkAccessManager *crmIntegration::network() const
{
    // Null when no environment is set; callers must check before making requests.
    return m_environment ? m_environment->network : nullptr;
}

} // namespace zov
