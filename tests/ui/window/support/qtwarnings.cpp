#include "support/qtwarnings.h"

#include <QAbstractEventDispatcher>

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

void releaseDroppedCreationsBetweenEvents(QQmlEngine &engine)
{
    const auto release = [&engine] {
        QQmlEnginePrivate *const d = QQmlEnginePrivate::get(&engine);
        if (d->activeObjectCreator)
            return;
        // While something loads in the background its creations count: the count stays, and
        // only what was held back is reported.
        if (d->incubatorCount != 0) {
            while (d->erroredBindings)
                d->warning(d->erroredBindings->removeError());
        } else if (d->inProgressCreations != 0 || d->erroredBindings) {
            releaseDroppedCreations(engine);
        }
    };
    QAbstractEventDispatcher *const events = QAbstractEventDispatcher::instance(engine.thread());
    // A pass either waits for events (aboutToBlock) or takes those there are (awake).
    QObject::connect(events, &QAbstractEventDispatcher::aboutToBlock, &engine, release);
    QObject::connect(events, &QAbstractEventDispatcher::awake, &engine, release);
}
