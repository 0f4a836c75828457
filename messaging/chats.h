#pragma once

#include "generation.h"

#include <QModelIndex>
#include <QObject>

namespace zov {

class models;
class restAPIManager;

// The user's chat rooms: loading, ordering and filtering them for the chat screens.
class chats : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isModuleVisible READ isModuleVisible WRITE setIsModuleVisible NOTIFY
                   isModuleVisibleChanged)

public:
    // Sets the filter and the order of the registry's visible chats, and takes them back when
    // it goes.
    chats(restAPIManager &rest, models &registry, QObject *parent = nullptr);
    ~chats() override;

    // Whether the chat screen is shown; the dashboards write it.
    bool isModuleVisible() const { return m_isModuleVisible; }
    void setIsModuleVisible(bool visible);

    // Filter of the registry's visible chats: the name contains the search text.
    bool chatsFilter(int row) const;
    // Order of the visible chats: bots first, then the greater folder, then rooms with
    // messages, then the latest message first.
    bool chatLessThan(const QModelIndex &left, const QModelIndex &right) const;

public slots:
    // (Re)loads the chat rooms; each run of the session start chain calls it.
    void init();
    // Drops the answers of the run under way: the session has ended.
    void stop() { m_runs.next(); }
    // Opens the chat with that contact, when there is one.
    void qmlStartChatWithSingleUser(const QString &contactId);

signals:
    void openView();
    void unreadMessageReceived();
    void isModuleVisibleChanged();

private:
    restAPIManager &m_rest;
    models &m_registry;
    // Each init starts a new run; the answers of an older run are dropped.
    generation m_runs;
    bool m_isModuleVisible = false;
};

} // namespace zov
