#include "callflowcontrol.h"

#include "application.h"
#include "cfc.h"
#include "registry/models.h"
#include "registry/serverrequest.h"

namespace zov {

callFlowControl::callFlowControl(QObject *parent)
    : QObject(parent)
{}

void callFlowControl::init()
{
    serverRequest::load<cfc>(this, QStringLiteral("/company/cfc"),
                             *application::instance()->models()->cfc());
}

} // namespace zov
