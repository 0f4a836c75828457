#include "webchatsessions.h"

#include "contact.h"
#include "logger.h"
#include "logmodulename.h"
#include "models.h"
#include "serverrequest.h"

namespace zov {

namespace {
QSharedPointer<webchatSession> sessionAt(models &registry, int row)
{
    return registry.webchatSessions()->at(row).objectCast<webchatSession>();
}
} // namespace

webchatSessions::webchatSessions(restAPIManager &rest, models &registry, QObject *parent)
    : QObject(parent)
    , m_rest(rest)
    , m_registry(registry)
{}

void webchatSessions::init()
{
    m_runs.next();
    logger::instance()->info(moduleName(this), QStringLiteral("initiating webchatSessions"));
    serverRequest::get(m_rest, this, QStringLiteral("/user/webchat/channel"));
}

void webchatSessions::selectSession(const zov::list &sessions,
                                    const QSharedPointer<zov::webchatSession> &session)
{
    for (const auto &item : sessions.items()) {
        const auto entry = item.objectCast<webchatSession>();
        if (entry && entry->isReserved())
            entry->setSelected(entry == session);
    }
}

bool webchatSessions::reservedSessionsFilter(models &registry, int row)
{
    const auto session = sessionAt(registry, row);
    const auto me = registry.ownUser();
    return session && me && session->isReserved() && session->isAssignedToMe(me->baseId());
}

bool webchatSessions::unreservedSessionsFilter(models &registry, int row)
{
    const auto session = sessionAt(registry, row);
    return session && !session->isReserved() && session->iAmMemberOfQueue(*registry.queues());
}

} // namespace zov
