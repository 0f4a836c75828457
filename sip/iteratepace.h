#pragma once

#include <chrono>

// How often the SIP library is iterated. While a call, a registration or the start or end of the
// library is under way, and for a while after the last sign of it, the library runs at the busy
// pace its media and SIP timers need; at rest it runs at the idle pace, which only has to keep
// its slow timers (registration refresh, keep-alive) about on time, because traffic arriving on
// its sockets wakes it at once.
class iteratePace
{
public:
    using clock = std::chrono::steady_clock;

    struct intervals
    {
        std::chrono::milliseconds busy{20};
        std::chrono::milliseconds idle{500};
        // How long the busy pace lasts after the last sign of activity.
        std::chrono::milliseconds linger{2000};
    };

    iteratePace();
    explicit iteratePace(const intervals &pace);

    const intervals &pace() const { return chosen; }
    void setPace(const intervals &pace);

    // Something happened or is under way: a request of the program, traffic on a socket, or a
    // call or registration that the library reports.
    void activity(clock::time_point now);
    // The interval until the next iteration, given whether the library is at work now.
    std::chrono::milliseconds next(bool underWay, clock::time_point now);
    // Whether the pace is the idle one at `now`.
    bool idle(clock::time_point now) const;

private:
    intervals chosen;
    clock::time_point lastActivity;
    bool active = false;
};
