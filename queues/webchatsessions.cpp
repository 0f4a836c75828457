#include "webchatsessions.h"

#include "application.h"
#include "logger.h"
#include "registry/models.h"
#include "registry/serverrequest.h"

#include <typeinfo>

namespace zov {

namespace {
QSharedPointer<webchatSession> sessionAt(int row)
{
    return application::instance()
        ->models()
        ->webchatSessions()
        ->at(row)
        .objectCast<webchatSession>();
}
} // namespace

webchatSessions::webchatSessions(QObject *parent)
    : QObject(parent)
{}

void webchatSessions::init()
{
    logger::instance()->info(QString::fromLatin1(typeid(*this).name()),
                             QStringLiteral("initiating webchatSessions"));
    serverRequest::get(this, QStringLiteral("/user/webchat/channel"), {});
}

void webchatSessions::selectSession(const QSharedPointer<zov::webchatSession> &session)
{
    for (const auto &item : application::instance()->models()->webchatSessions()->items()) {
        const auto entry = item.objectCast<webchatSession>();
        if (entry && entry->isReserved())
            entry->setSelected(entry == session);
    }
}

bool webchatSessions::reservedSessionsFilter(int row)
{
    const auto session = sessionAt(row);
    return session && session->isReserved() && session->isAssignedToMe();
}

bool webchatSessions::unreservedSessionsFilter(int row)
{
    const auto session = sessionAt(row);
    return session && session->iAmMemberOfQueue() && !session->isReserved();
}

} // namespace zov
