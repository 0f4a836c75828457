#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <algorithm>

// The longest time the thread goes without running its event loop, read by a 1 ms tick
// between start() (or restart()) and stop().
class stallMeter
{
public:
    stallMeter()
    {
        m_ticker.setInterval(1);
        QObject::connect(&m_ticker, &QTimer::timeout,
                         [this] { m_longest = std::max(m_longest, m_sinceTick.restart()); });
    }

    void start()
    {
        m_sinceTick.start();
        m_ticker.start();
    }
    // A wait that is meant, such as the set-up of the next round, does not count.
    void restart() { m_sinceTick.restart(); }
    void stop() { m_ticker.stop(); }
    qint64 longestMs() const { return m_longest; }

private:
    QTimer m_ticker;
    QElapsedTimer m_sinceTick;
    qint64 m_longest = 0;
};
