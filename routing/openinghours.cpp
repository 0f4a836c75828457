#include "openinghours.h"

#include "models.h"
#include "serverrequest.h"
#include "timebasedrouting.h"

namespace zov {

openingHours::openingHours(restAPIManager &rest, models &registry, QObject *parent)
    : QObject(parent)
    , m_rest(rest)
    , m_registry(registry)
{}

void openingHours::setIsModuleVisible(bool visible)
{
    if (m_isModuleVisible == visible)
        return;
    m_isModuleVisible = visible;
    emit isModuleVisibleChanged();
}

void openingHours::init()
{
    m_runs.next();
    serverRequest::load<timeBasedRouting>(m_rest, this, QStringLiteral("/user/tbr"),
                                          *m_registry.timeBasedRoutings(), {}, &m_runs);
}

} // namespace zov
