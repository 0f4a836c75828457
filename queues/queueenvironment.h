#pragma once

#include <QDateTime>
#include <functional>

namespace zov {

class models;
class notifier;
class restAPIManager;
class settings;

/*
 * What a queue and its members, callers and history rows reach beyond themselves: the REST
 * client (membership, pick-up, paging and follow-up requests), the registry (the callers of all
 * queues, the own user, the web-chat sessions), the settings (the stored queue order and the
 * notification switches), the desktop (the new-caller and long-wait notices) and the clock of
 * the waiting times. The queues manager owns one and hands it to every queue it makes; an item
 * without one (a test of its JSON) sends nothing and notifies nobody. Each pointer may be null.
 */
struct queueEnvironment
{
    restAPIManager *rest = nullptr;
    models *registry = nullptr;
    settings *store = nullptr;
    notifier *desktop = nullptr;
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };
};

} // namespace zov
