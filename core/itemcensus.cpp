/*
 * Keeps a lock-guarded set of the addresses of live listItems between start() and stop(). born()
 * and died() add or remove an address only while the atomic flag is set, so stopped they cost one
 * relaxed load. liveByClass() groups the set by each item's runtime class name.
 */
#include "itemcensus.h"

#include "listitem.h"

#include <QMutex>
#include <QSet>
#include <atomic>

namespace zov::itemCensus {

namespace {
// Items are made on other threads too (the logger's records): the set has its lock.
std::atomic<bool> counting{false};
QMutex lock;
QSet<const listItem *> &live()
{
    static QSet<const listItem *> items;
    return items;
}
} // namespace

void start(qsizetype expected)
{
    const QMutexLocker guard(&lock);
    // Clearing first means only items born after this start are counted: earlier ones were never
    // inserted, and their died() removes nothing.
    live().clear();
    live().reserve(expected);
    counting = true;
}

void stop()
{
    const QMutexLocker guard(&lock);
    counting = false;
    live().clear();
}

QMap<QString, int> liveByClass()
{
    const QMutexLocker guard(&lock);
    QMap<QString, int> byClass;
    for (const listItem *item : std::as_const(live()))
        ++byClass[QString::fromLatin1(item->metaObject()->className())];
    return byClass;
}

void born(const listItem *item)
{
    if (!counting.load(std::memory_order_relaxed))
        return;
    const QMutexLocker guard(&lock);
    live().insert(item);
}

void died(const listItem *item)
{
    if (!counting.load(std::memory_order_relaxed))
        return;
    const QMutexLocker guard(&lock);
    live().remove(item);
}

} // namespace zov::itemCensus
