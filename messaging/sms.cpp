#include "sms.h"

#include "application.h"
#include "registry/models.h"
#include "registry/serverrequest.h"
#include "smsmessage.h"

namespace zov {

sms::sms(QObject *parent)
    : QObject(parent)
{}

void sms::init()
{
    serverRequest::load<smsMessage>(
        this, QStringLiteral("/user/sms?limit=50&order=DESC&limit_from=0"),
        *application::instance()->models()->smsMessages(), QStringLiteral("items"));
}

} // namespace zov
