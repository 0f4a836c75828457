#include "queues.h"

#include "models.h"
#include "queue.h"
#include "serverrequest.h"

namespace zov {

queues::queues(restAPIManager &rest, models &registry, QObject *parent)
    : QObject(parent)
    , m_rest(rest)
    , m_registry(registry)
{
    m_registry.visibleQueues()->setFilterFunction([this](int row) { return queuesFilter(row); });
}

queues::~queues()
{
    m_registry.visibleQueues()->setFilterFunction({});
}

void queues::init()
{
    m_runs.next();
    serverRequest::load<queue>(m_rest, this,
                               QStringLiteral("/combifetch?browse_queues[]=access"
                                              "&browse_queues[]=members&browse_queues[]=callers"
                                              "&browse_queues[]=webchats&browse_queues[]=tbr"),
                               *m_registry.queues(), QStringLiteral("queues"), &m_runs);
}

bool queues::queuesFilter(int row) const
{
    const auto entry = m_registry.queues()->at(row).objectCast<queue>();
    if (!entry)
        return false;
    const QString search = m_registry.searchText();
    if (entry->isHidden() && search.isEmpty())
        return false;
    const QStringList parts = search.split(QLatin1Char(' '));
    return std::any_of(parts.begin(), parts.end(),
                       [&entry](const QString &part) { return entry->containsText(part); });
}

} // namespace zov
