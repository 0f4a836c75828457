#include "queues.h"

#include "application.h"
#include "queue.h"
#include "registry/models.h"
#include "registry/serverrequest.h"

namespace zov {

queues::queues(QObject *parent)
    : QObject(parent)
{}

void queues::init()
{
    serverRequest::load<queue>(this,
                               QStringLiteral("/combifetch?browse_queues[]=access"
                                              "&browse_queues[]=members&browse_queues[]=callers"
                                              "&browse_queues[]=webchats&browse_queues[]=tbr"),
                               *application::instance()->models()->queues(),
                               QStringLiteral("queues"));
}

bool queues::queuesFilter(int row) const
{
    models *registry = application::instance()->models();
    const auto entry = registry->queues()->at(row).objectCast<queue>();
    if (!entry)
        return false;
    const QString search = registry->searchText();
    if (entry->isHidden() && search.isEmpty())
        return false;
    const QStringList parts = search.split(QLatin1Char(' '));
    return std::any_of(parts.begin(), parts.end(),
                       [&entry](const QString &part) { return entry->containsText(part); });
}

} // namespace zov
