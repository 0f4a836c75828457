/*
 * Picks each iteration interval: next() records present work as activity, then idle() compares the
 * time since the last activity with the linger to choose the idle or busy interval.
 */
#include "iteratepace.h"

iteratePace::iteratePace()
    : iteratePace(intervals{})
{}

iteratePace::iteratePace(const intervals &pace)
    : chosen(pace)
{}

void iteratePace::setPace(const intervals &pace)
{
    chosen = pace;
}

void iteratePace::activity(clock::time_point now)
{
    lastActivity = now;
    active = true;
}

std::chrono::milliseconds iteratePace::next(bool underWay, clock::time_point now)
{
    if (underWay) {
        activity(now);
    }
    return idle(now) ? chosen.idle : chosen.busy;
}

bool iteratePace::idle(clock::time_point now) const
{
    // Before any activity the pace is idle; with a linger of 2000 ms, activity at t=0 keeps the
    // busy pace until just before t=2000 and the idle one from t=2000 on.
    return !active || now - lastActivity >= chosen.linger;
}
