#pragma once

#include <QDateTime>
#include <QString>
#include <functional>

namespace zov {

class generation;
class models;
class notifier;
class restAPIManager;
class settings;

/*
 * What a queue and its members, callers and history rows reach beyond themselves: the REST
 * client (membership, pick-up, paging and follow-up requests), the registry (the callers of all
 * queues, the own user, the web-chat sessions), the settings (the stored queue order and the
 * notification switches), the desktop (the new-caller and long-wait notices), the clock of
 * the waiting times and the manager that hears a refused follow-up, whatever screen is up, with
 * its count of sessions (a refusal that comes after its session ended is not told). The
 * queues manager owns one and hands it to every queue it makes; an item without one (a test of
 * its JSON) sends nothing and notifies nobody. Each pointer may be null.
 */
struct queueEnvironment
{
    restAPIManager *rest = nullptr;
    models *registry = nullptr;
    settings *store = nullptr;
    notifier *desktop = nullptr;
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };
    const generation *sessions = nullptr;
    // A call's follow-up sent in the session `session` that the service refused: `message` for
    // the user, `note` was not saved.
    std::function<void(int session, const QString &callId, const QString &message,
                       const QString &note)>
        handledRefused = nullptr;
};

} // namespace zov
