#include "messagetemplates.h"

#include "application.h"
#include "messagetemplate.h"
#include "registry/models.h"
#include "registry/serverrequest.h"

namespace zov {

messageTemplates::messageTemplates(QObject *parent)
    : QObject(parent)
{}

void messageTemplates::init()
{
    serverRequest::load<messageTemplate>(this, QStringLiteral("/user/messagetemplate"),
                                         *application::instance()->models()->messageTemplates());
}

} // namespace zov
