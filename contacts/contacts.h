#pragma once

#include "generation.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QSharedPointer>
#include <QString>
#include <chrono>
#include <functional>

namespace zov {

class contact;
class models;
class notifier;
class restAPIManager;
class websocket;
struct sessionAnswer;

/*
 * Fills the contacts world when a session starts and keeps it in step with the event feed.
 *
 * Each init() runs one load: the colour catalogue, then the icon catalogue with the own user,
 * then all users and all address-book contacts together (the address book page by page). When
 * both are in, the contacts model is sorted and built and `initialized` is emitted once: the
 * start signal of the rest of the session (permissions, queues, calls, history, ...). A newer
 * init replaces the run under way, whose answers are then dropped, so no contact is read twice;
 * stop() drops it when the session ends. A request of the load that fails is logged and asked
 * again after the retry interval, so the start chain does not end halfway.
 *
 * Between loads it applies the feed's user, status, field and schedule events to the contacts
 * of the contacts model (an event never creates a contact), loads the profiles of the contact
 * the user selects, refreshes the company's next profile changes, and answers the "User
 * available" notice with a call to that user.
 *
 * Other subsystems find people through contactsModel::findContactById and
 * findContactByNumber (contactsmodel.h).
 */
class contacts : public QObject
{
    Q_OBJECT

public:
    // The feed and the desktop may be left out (tests of the load alone).
    contacts(restAPIManager &rest, models &registry, websocket *feed = nullptr,
             notifier *desktop = nullptr, QObject *parent = nullptr);
    ~contacts() override;

    // Places a call to a number (the calls manager's call on the selected phone device).
    void setDialer(std::function<void(const QString &number)> dial) { m_dial = std::move(dial); }
    // How long a failed request of the load waits before it is asked again.
    void setRetryInterval(std::chrono::milliseconds interval) { m_retryInterval = interval; }
    // The address book is asked for in pages of this many contacts.
    void setContactsPageSize(int size) { m_pageSize = size; }

public slots:
    void init();
    // Drops the answers of the run under way, which then never reaches `initialized`: the
    // session has ended.
    void stop() { m_runs.next(); }
    // The user's answer to a desktop notice: "idleContact" calls that user's extension.
    void notificationAnswered(const QString &itemId, const QString &itemType,
                              const QJsonObject &data);

signals:
    void initialized();
    // The own user's account is hidden in the company; the window warns.
    void ownUserIsHidden();

private:
    using step = std::function<void()>;
    // GET of one step of the load: the handler runs for a successful answer of the current
    // run; a failure asks again later.
    void loadStep(const QString &path, std::function<void(const QJsonDocument &)> handler);
    void takeColors(const QJsonDocument &reply);
    void takeIconsAndOwnUser(const QJsonDocument &reply);
    void parseOwnUser(const QJsonObject &object);
    void populate();
    void requestContactsPage(int from);
    void takeUsers(const QJsonDocument &reply);
    void takeContactsPage(const QJsonDocument &reply, int from);
    void parseUsers(const QJsonArray &array);
    void parseContacts(const QJsonArray &array);
    void appendParsed(const QJsonArray &array, const QString &suffix);
    void linkOwnUser();
    void applyOwnSettings();
    void checkInitialized();
    void startUp();
    void updateScheduledEvents();
    void loadSelectedContactProfiles();

    // Feed handlers.
    void userUpdate(const QJsonObject &object);
    void userStatus(const QJsonObject &object);
    static void parseContact(const QJsonObject &object, bool isContact, const QString &idKey,
                             bool createNew);
    static void fieldCreateOrUpdate(const QJsonObject &object);
    static void fieldRemove(const QJsonObject &object);
    static void userScheduleCreate(const QJsonObject &object);
    static void userScheduleRemove(const QJsonObject &object);
    static void userScheduleUpdate(const QJsonObject &object);
    static void userScheduleNext(const QJsonObject &object);

    restAPIManager &m_rest;
    models &m_registry;
    notifier *m_desktop;
    std::function<void(const QString &)> m_dial;
    // Each init starts a new run; the answers of an older run are dropped.
    generation m_runs;
    std::chrono::milliseconds m_retryInterval{5000};
    int m_pageSize = 5000;

    QSharedPointer<contact> m_parsedOwnUser;
    bool m_ownHideNumber = false;
    bool m_ownCallWaiting = false;
    bool m_hasOwnHideNumber = false;
    bool m_hasOwnCallWaiting = false;
    bool m_usersParsed = false;
    bool m_contactsParsed = false;
};

} // namespace zov
