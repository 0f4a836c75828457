#include "sms.h"

#include "models.h"
#include "serverrequest.h"
#include "smsmessage.h"

namespace zov {

sms::sms(restAPIManager &rest, models &registry, QObject *parent)
    : QObject(parent)
    , m_rest(rest)
    , m_registry(registry)
{}

void sms::init()
{
    m_runs.next();
    serverRequest::load<smsMessage>(m_rest, this,
                                    QStringLiteral("/user/sms?limit=50&order=DESC&limit_from=0"),
                                    *m_registry.smsMessages(), QStringLiteral("items"), &m_runs);
}

} // namespace zov
