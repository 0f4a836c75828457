#include "messagetemplates.h"

#include "messagetemplate.h"
#include "models.h"
#include "serverrequest.h"

namespace zov {

messageTemplates::messageTemplates(restAPIManager &rest, models &registry, QObject *parent)
    : QObject(parent)
    , m_rest(rest)
    , m_registry(registry)
{}

void messageTemplates::init()
{
    m_runs.next();
    serverRequest::load<messageTemplate>(m_rest, this, QStringLiteral("/user/messagetemplate"),
                                         *m_registry.messageTemplates(), {}, &m_runs);
}

} // namespace zov
