#pragma once

#include "generation.h"

#include <QObject>
#include <QString>

namespace zov {

class models;
class restAPIManager;

// Loads the colour and icon catalogues, the own user, the company's users and the address-book
// contacts when a session starts. `initialized` is the start signal of the rest of the session:
// it comes once both the users and the contacts are in, after every init. An init replaces the
// run under way: the answers of that run are dropped, so no contact is ever read twice.
class contacts : public QObject
{
    Q_OBJECT

public:
    contacts(restAPIManager &rest, models &registry, QObject *parent = nullptr);

public slots:
    void init();
    // Drops the answers of the run under way, which then never reaches `initialized`: the
    // session has ended.
    void stop() { m_runs.next(); }

signals:
    void initialized();
    void ownUserIsHidden();

private:
    void takeOwnUser(const QJsonDocument &reply);
    void populate();
    void takeUsers(const QJsonDocument &reply);
    void takeContacts(const QJsonDocument &reply);
    void appendContacts(const QJsonArray &objects, bool areUsers);
    void checkInitialized();

    restAPIManager &m_rest;
    models &m_registry;
    // Each init starts a new run; the answers of an older run are dropped.
    generation m_runs;
    QString m_ownUserId;
    bool m_usersRead = false;
    bool m_contactsRead = false;
};

} // namespace zov
