#include "omnigroups.h"

#include "logger.h"
#include "logmodulename.h"
#include "models.h"
#include "omnigroup.h"
#include "serverrequest.h"

namespace zov {

omnigroups::omnigroups(restAPIManager &rest, models &registry, QObject *parent)
    : QObject(parent)
    , m_rest(rest)
    , m_registry(registry)
{}

void omnigroups::init()
{
    m_runs.next();
    logger::instance()->info(moduleName(this), QStringLiteral("initiating omnigroups"));
    serverRequest::load<omnigroup>(m_rest, this, QStringLiteral("/user/omnigroup"),
                                   *m_registry.omnigroups(), {}, &m_runs);
}

} // namespace zov
