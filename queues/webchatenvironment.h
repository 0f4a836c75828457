#pragma once

#include <QDateTime>
#include <QSharedPointer>
#include <QString>
#include <functional>

namespace zov {

class contact;
class models;
class queue;
class restAPIManager;
class webchatSession;

/*
 * What the web-chat items reach beyond themselves: the REST client for their requests, the
 * registry (the own user, the contacts, the omni-channel groups and the live sessions), the queue
 * that serves an omni-channel group, and the sessions manager's unread counter and unloading.
 * The web-chat sessions manager installs it for the program's one session; an item made while
 * none is installed (a test of its JSON) sends nothing. Every member may be empty.
 */
struct webchatEnvironment
{
    restAPIManager *rest = nullptr;
    models *registry = nullptr;
    std::function<QSharedPointer<zov::queue>(const QString &omnigroupId)> findQueue;
    std::function<void()> unreadMessagesChanged;
    std::function<void(const QSharedPointer<zov::webchatSession> &)> unloadSession;
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };

    // The installed environment, or an empty one.
    static const webchatEnvironment &current();
    // Installs `environment` (which must outlive its installation); null uninstalls.
    static void install(const webchatEnvironment *environment);

    // The own user's base id, empty before the contacts are loaded.
    QString ownUserId() const;
    // The agent with that user id: the registry's own user, or the user among the contacts;
    // null for nobody known.
    QSharedPointer<zov::contact> findAgent(const QString &agentId) const;
    // A server id as one path segment.
    static QString segment(const QString &id);
    // Writes a debug record "<description>[<full address>]" before a request to `path`.
    void logRequest(const QString &module, const QString &description, const QString &path) const;
};

} // namespace zov
