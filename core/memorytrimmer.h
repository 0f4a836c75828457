#pragma once

#include <QObject>
#include <QTimer>

namespace zov {

// Gives memory the allocator keeps after a burst of frees back to the system. glibc keeps freed
// pages in its arenas for later allocations, so the resident size stays up after, say, a few
// thousand chat messages are freed; once release() has not been asked again for the timer's
// interval (one second unless set), the free pages are handed back (malloc_trim). Elsewhere it
// only announces trimmed().
class memoryTrimmer : public QObject
{
    Q_OBJECT

public:
    explicit memoryTrimmer(QObject *parent = nullptr);

    // Asks for one trim after the interval; a further ask meanwhile restarts the wait.
    void release();

    // The debounce timer, for its interval.
    QTimer &timer() { return m_timer; }

signals:
    void trimmed();

private:
    void trim();

    QTimer m_timer;
};

} // namespace zov
