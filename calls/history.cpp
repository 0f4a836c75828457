#include "history.h"

#include "callhistory.h"
#include "models.h"
#include "serverrequest.h"

namespace zov {

history::history(restAPIManager &rest, models &registry, QObject *parent)
    : QObject(parent)
    , m_rest(rest)
    , m_registry(registry)
{}

void history::init()
{
    m_runs.next();
    if (m_registry.callHistory()->count() > 0) {
        m_registry.setUnreadMissedCallsCount(0);
        m_registry.callHistory()->clear();
    }
    serverRequest::load<callHistory>(
        m_rest, this, QStringLiteral("/user/call/history?limit=50&order=DESC&limit_from=0"),
        *m_registry.callHistory(), QStringLiteral("items"), &m_runs);
}

void history::qmlResetMissedCallsCounter()
{
    serverRequest::send(m_rest, this, QNetworkAccessManager::PostOperation,
                        QStringLiteral("/unread/callhistory/all"));
    m_registry.setUnreadMissedCallsCount(0);
}

} // namespace zov
