#include "history.h"

#include "application.h"
#include "callhistory.h"
#include "registry/models.h"
#include "registry/serverrequest.h"

namespace zov {

history::history(QObject *parent)
    : QObject(parent)
{}

void history::init()
{
    models *registry = application::instance()->models();
    if (registry->callHistory()->count() > 0) {
        registry->setUnreadMissedCallsCount(0);
        registry->callHistory()->clear();
    }
    serverRequest::load<callHistory>(
        this, QStringLiteral("/user/call/history?limit=50&order=DESC&limit_from=0"),
        *registry->callHistory(), QStringLiteral("items"));
}

void history::qmlResetMissedCallsCounter()
{
    serverRequest::send(this, QNetworkAccessManager::PostOperation,
                        QStringLiteral("/unread/callhistory/all"));
    application::instance()->models()->setUnreadMissedCallsCount(0);
}

} // namespace zov
