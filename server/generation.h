#pragma once

#include <QJsonDocument>
#include <functional>
#include <utility>

namespace zov {

struct sessionAnswer;

/*
 * Numbers the runs of a manager's `init`. A manager starts a new run at each init (the session
 * start chain runs again after every feed reconnection and token refresh) and when the session
 * ends; a handler made with guard() runs only while its run is the current one, so the answers
 * of an older run never reach the lists.
 */
class generation
{
public:
    void next() { ++m_value; }
    int value() const { return m_value; }
    bool isCurrent(int run) const { return run == m_value; }

    // `handler`, bound to the current run: called later, it does nothing once a newer run began.
    // The generation must outlive the request (a member of the request's context object).
    template <class Answer>
    std::function<void(const Answer &)> guard(std::function<void(const Answer &)> handler) const
    {
        return [this, run = m_value, handler = std::move(handler)](const Answer &answer) {
            if (isCurrent(run))
                handler(answer);
        };
    }
    std::function<void(const QJsonDocument &)>
    guard(std::function<void(const QJsonDocument &)> handler) const
    {
        return guard<QJsonDocument>(std::move(handler));
    }
    std::function<void(const sessionAnswer &)>
    guard(std::function<void(const sessionAnswer &)> handler) const
    {
        return guard<sessionAnswer>(std::move(handler));
    }

private:
    int m_value = 0;
};

} // namespace zov
