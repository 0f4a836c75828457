#pragma once

#include "standinexchange.h"

#include <QJsonObject>
#include <QObject>
#include <QTimer>
#include <chrono>

namespace zov::test {

/*
 * The company's people on the stand-in exchange for local trials: it adds generated users (in
 * departments, with fields, presence profiles and a schedule) and address-book contacts to the
 * company's own, serves the profile, icon and next-event paths the contacts ask for, and lets
 * the users' line status change on the event feed now and then, as colleagues take calls.
 * Tests use the company file's few people as they are.
 */
class standInDirectory : public QObject
{
    Q_OBJECT

public:
    // `company`: the company data file's object ({"routes": [...]}), whose /combifetch and
    // /user/contacts answers it extends.
    standInDirectory(standInExchange &exchange, const QJsonObject &company,
                     QObject *parent = nullptr);

    void addPeople(int users, int contacts);
    // The company's /combifetch answer with the people added.
    QJsonObject combifetch() const { return m_combifetch; }
    // Every `step` one generated user's line status changes ("UserStatus").
    void runPresenceDemo(std::chrono::milliseconds step);
    // The address book as the service keeps it: contacts are created, changed (name, owner,
    // fields, department links) and removed, and a field added or removed on a contact or a
    // user comes back on the event feed; the own user's avatars are listed, uploaded
    // (multipart), chosen and removed.
    void serveAddressBook();
    QJsonArray addressBook() const { return m_contacts; }
    // The users' calendar entries as the service keeps them: listed for a date range, created
    // in a profile's calendar (the entry takes that profile and its owner) and removed; each
    // change comes back on the event feed ("UserScheduleCreate", "UserScheduleDelete").
    void serveSchedules();
    // Calendar entries as the service writes them, in place of those before.
    void setSchedules(const QJsonArray &schedules) { m_schedules = schedules; }
    // More profiles of colleagues ("pbx_user_id"), listed with their owner's profiles.
    void addProfiles(const QJsonArray &profiles);
    QJsonArray schedules() const { return m_schedules; }

private:
    void serve();
    // The profiles of the generated and added colleagues, by user and by id.
    void serveProfiles();
    void presenceStep();
    int contactRow(const QString &id) const;

    standInExchange &m_exchange;
    QJsonObject m_combifetch;
    QJsonArray m_contacts;
    QJsonArray m_profiles;
    QList<int> m_generatedUsers;
    QTimer m_presence;
    quint32 m_seed = 12345;
    int m_lastId = 0;
    QJsonArray m_avatars;
    QJsonArray m_schedules;
};

} // namespace zov::test
