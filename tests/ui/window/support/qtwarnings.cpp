#include "support/qtwarnings.h"

#include <private/qqmlengine_p.h>
#include <private/qqmljavascriptexpression_p.h>

int releaseDroppedCreations(QQmlEngine &engine)
{
    QQmlEnginePrivate *const d = QQmlEnginePrivate::get(&engine);
    const int dropped = std::exchange(d->inProgressCreations, 0);
    while (d->erroredBindings)
        d->warning(d->erroredBindings->removeError());
    return dropped;
}
