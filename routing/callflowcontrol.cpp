#include "callflowcontrol.h"

#include "cfc.h"
#include "models.h"
#include "serverrequest.h"

namespace zov {

callFlowControl::callFlowControl(restAPIManager &rest, models &registry, QObject *parent)
    : QObject(parent)
    , m_rest(rest)
    , m_registry(registry)
{}

void callFlowControl::init()
{
    m_runs.next();
    serverRequest::load<cfc>(m_rest, this, QStringLiteral("/company/cfc"), *m_registry.cfc(), {},
                             &m_runs);
}

} // namespace zov
