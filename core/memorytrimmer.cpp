/*
 * Debounces trim requests: each release() restarts a single-shot timer, and only its expiry trims
 * the glibc heap where present and emits trimmed().
 */
#include "memorytrimmer.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace zov {

memoryTrimmer::memoryTrimmer(QObject *parent)
    : QObject(parent)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(1000);
    connect(&m_timer, &QTimer::timeout, this, &memoryTrimmer::trim);
}

void memoryTrimmer::release()
{
    m_timer.start();
}

void memoryTrimmer::trim()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
    emit trimmed();
}

} // namespace zov
