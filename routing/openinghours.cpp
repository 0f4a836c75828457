#include "openinghours.h"

#include "application.h"
#include "registry/models.h"
#include "registry/serverrequest.h"
#include "timebasedrouting.h"

namespace zov {

openingHours::openingHours(QObject *parent)
    : QObject(parent)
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
    serverRequest::load<timeBasedRouting>(this, QStringLiteral("/user/tbr"),
                                          *application::instance()->models()->timeBasedRoutings());
}

} // namespace zov
