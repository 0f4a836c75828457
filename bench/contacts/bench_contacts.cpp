// A company of 1,000 users and 5,000 address-book contacts, each with fields, the users with
// profiles and schedules: the whole start load on the main thread (the answers read as JSON,
// the contacts parsed into the master list, sorted, the departments and rows built) and the
// resident memory it adds; then one presence event ("UserStatus") applied through the
// manager's feed handler, and the look-up of an incoming call's number.
// Goals: load under 1 s (Release), at most 30 MB added, a presence event under 1 ms, a number
// look-up under 50 µs.
#include "contact.h"
#include "contacts.h"
#include "contactsenvironment.h"
#include "contactsmodel.h"
#include "icon.h"
#include "models.h"
#include "profile.h"
#include "restapimanager.h"
#include "user.h"
#include "utility.h"
#include "websocket.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <malloc.h>
#include <vector>

namespace {

// Users get ids 1000..1999 and extensions 2000..2999.
constexpr int userCount = 1000;
constexpr int contactCount = 5000;
// Profiles per user, p<id>-0 to p<id>-3; the user's own profile is -0 and both schedules point at
// -1.
constexpr int profilesPerUser = 4;
// Users are spread over departments by u % 20.
constexpr int departmentCount = 20;

// Resident memory after the allocator gave back what is free: the answers' JSON is gone once
// read, and only what the load keeps should count.
long residentKb()
{
    // Returns freed heap to the system before reading, so memory the load released does not count.
    malloc_trim(0);
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> parts = statm.readAll().split(' ');
    // The second field of statm is resident pages, taken as 4 KB each: 25,000 pages give 100,000
    // KB. An unreadable file gives 0.
    return parts.size() > 1 ? parts[1].toLong() * 4 : 0;
}

QJsonArray fieldsOf(const QString &owner, int serial)
{
    return {QJsonObject{{"id", owner + "-m"},
                        {"type", "mobile"},
                        {"field", QStringLiteral("+467%1").arg(serial, 8, 10, QChar(u'0'))}},
            QJsonObject{{"id", owner + "-w"},
                        {"type", "work"},
                        {"field", QStringLiteral("08%1").arg(serial, 7, 10, QChar(u'0'))}},
            QJsonObject{{"id", owner + "-e"},
                        {"type", "email"},
                        {"field", QStringLiteral("person%1@example.com").arg(serial)}}};
}

// Users are generated in one order but their surnames in the reverse order ("Surname1000" for u =
// 0), so the sort has to move rows. The status cycles 0, 1, 2.
QByteArray usersAnswer()
{
    QJsonArray users;
    for (int u = 0; u < userCount; ++u) {
        const QString id = QString::number(1000 + u);
        QJsonArray profiles;
        for (int p = 0; p < profilesPerUser; ++p)
            profiles.append(QJsonObject{{"id", QStringLiteral("p%1-%2").arg(id).arg(p)},
                                        {"name", QStringLiteral("Profile %1").arg(p)},
                                        {"pbx_user_id", id},
                                        {"priority", p},
                                        {"pbx_icon_id", "1"},
                                        {"color", "#2E7D32"}});
        QJsonArray schedules;
        for (int s = 0; s < 2; ++s)
            schedules.append(QJsonObject{{"id", QStringLiteral("s%1-%2").arg(id).arg(s)},
                                         {"start", "2026-03-23T08:00:00Z"},
                                         {"end", "2026-03-23T09:00:00Z"},
                                         {"repeat", "daily"},
                                         {"repeat_every", 1},
                                         {"pbx_icon_id", "1"},
                                         {"pbx_color_id", "c1"},
                                         {"pbx_profile_id", QStringLiteral("p%1-1").arg(id)}});
        const int department = u % departmentCount;
        users.append(
            QJsonObject{{"id", id},
                        {"name", QStringLiteral("User%1").arg(u)},
                        {"surname", QStringLiteral("Surname%1").arg(userCount - u)},
                        {"extension", QString::number(2000 + u)},
                        {"status", u % 3},
                        {"department_id", QStringLiteral("d%1").arg(department)},
                        {"department_name", QStringLiteral("Department %1").arg(department)},
                        {"pbx_profile_type", "default"},
                        {"pbx_profile_id", QStringLiteral("p%1-0").arg(id)},
                        {"profiles", profiles},
                        {"current_schedule_pbx_profile", schedules},
                        {"fields", fieldsOf(id, u)}});
    }
    // Compact JSON bytes, like the body of a server answer.
    return QJsonDocument(QJsonObject{{"users", users}}).toJson(QJsonDocument::Compact);
}

// Contacts c0..c4999 with surnames over 97 families. Their field serials start at 100000, so their
// numbers never repeat the users' serials 0..999.
QByteArray contactsAnswer()
{
    QJsonArray contacts;
    for (int c = 0; c < contactCount; ++c) {
        const QString id = QStringLiteral("c%1").arg(c);
        contacts.append(QJsonObject{{"id", id},
                                    {"name", QStringLiteral("Contact%1").arg(c)},
                                    {"surname", QStringLiteral("Family%1").arg(c % 97)},
                                    {"origin", "api"},
                                    {"fields", fieldsOf(id, 100000 + c)}});
    }
    return QJsonDocument(QJsonObject{{"contacts", contacts}}).toJson(QJsonDocument::Compact);
}

// Filled by startLoad and printed by main; times in ms and µs, memory in MB.
struct figures
{
    double loadMs = 0;
    double addedMb = 0;
    double presenceMedianUs = 0;
    double presenceWorstUs = 0;
    double presenceFirstUs = 0;
    double lookupMedianUs = 0;
    double lookupMissUs = 0;
};
figures result;

// Sorts a copy and returns its upper middle; expects at least one value.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void startLoad(benchmark::State &state)
{
    zov::restAPIManager rest;
    zov::models registry(rest);
    zov::websocket feed;
    zovPref::user preferences;
    // The model reads the preferences through this function; the local lives for the whole
    // benchmark.
    registry.contactsModel()->setPreferences([&preferences] { return &preferences; });
    // The manager is given the feed, whose userStatusEvent is emitted below.
    zov::contacts manager(rest, registry, &feed);
    // The catalogue's icon is cached, as after the first start.
    const QString picture = zov::utility::cacheDir() + QStringLiteral("/bench-online.svg");
    QFile svg(picture);
    // Writes an 8×8 picture under the name icon "1" refers to; the users' profiles and schedules
    // all use icon "1".
    if (svg.open(QIODevice::WriteOnly))
        svg.write(R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8"/>)");
    svg.close();
    auto online = QSharedPointer<zov::icon>::create();
    online->parseFromJSON({{"id", "1"}, {"filename", "bench-online.svg"}});
    registry.iconList()->append(online);

    // Both answers are serialised before timing; reading them back is part of the timed load.
    const QByteArray users = usersAnswer();
    const QByteArray contacts = contactsAnswer();

    for (auto _ : state) {
        // The baseline is taken after a trim, like the reading after the load.
        const long before = residentKb();
        QElapsedTimer timer;
        timer.start();
        zov::list *master = registry.contactsModel()->master();
        // Parses one answer and appends all of its contacts to the master list. Each id gets a
        // suffix before the JSON is read: user "1000" becomes "1000_user", contact "c0" becomes
        // "c0_contact".
        const auto take = [master](const QByteArray &body, const QString &key,
                                   const QString &suffix) {
            const QJsonArray array = QJsonDocument::fromJson(body).object().value(key).toArray();
            QList<zov::list::itemPtr> parsed;
            parsed.reserve(array.size());
            for (const QJsonValue &value : array) {
                const QJsonObject object = value.toObject();
                auto entry = QSharedPointer<zov::contact>::create();
                entry->setId(zov::utility::parseString(object.value(u"id")) + suffix);
                entry->parseFromJSON(object);
                parsed.append(entry);
            }
            // One insertion at the end for the whole answer, not one per contact.
            master->insert(master->count(), parsed);
        };
        take(users, QStringLiteral("users"), QStringLiteral("_user"));
        take(contacts, QStringLiteral("contacts"), QStringLiteral("_contact"));
        // The sort and the building of departments and rows count towards the load time.
        registry.contactsModel()->sortAndUpdate(true);
        result.loadMs = timer.nsecsElapsed() / 1e6;
        // Kilobytes over 1,024; anything else the process allocated meanwhile counts too.
        result.addedMb = (residentKb() - before) / 1024.0;

        // Presence events of users all over the list.
        std::vector<double> presence;
        for (int i = 0; i < 2000; ++i) {
            // User 1000 + (i × 389) % 1000: i = 1, 2, 3 give 1389, 1778 and 1167. Since 389 and
            // 1000 share no factor, each run of 1,000 events reaches every user once. The status
            // alternates between 0 and 1.
            const QJsonObject event{{"pbx_user_id", 1000 + (i * 389) % userCount},
                                    {"status", i % 2 ? 1 : 0},
                                    {"status_text", i % 2 ? "In use" : "Idle"}};
            QElapsedTimer one;
            one.start();
            emit feed.userStatusEvent(event);
            presence.push_back(one.nsecsElapsed() / 1e3);
        }
        // The first event after the sort also makes the master list's index of ids again.
        result.presenceFirstUs = presence.front();
        // Removed so the median and the worst show the steady cost.
        presence.erase(presence.begin());
        result.presenceMedianUs = median(presence);
        result.presenceWorstUs = *std::max_element(presence.begin(), presence.end());

        // Incoming calls from contacts near the end of the list, written with a country code.
        std::vector<double> lookups;
        for (int i = 0; i < 1000; ++i) {
            // Serials 104999 down to 104950, the mobiles of the last 50 contacts: i = 0 looks up
            // "+46700104999".
            const int serial = 100000 + contactCount - 1 - (i % 50);
            const QString number = QStringLiteral("+467%1").arg(serial, 8, 10, QChar(u'0'));
            QElapsedTimer one;
            one.start();
            // Called on the class, with no model object passed.
            const auto found = zov::contactsModel::findContactByNumber(number);
            lookups.push_back(one.nsecsElapsed() / 1e3);
            benchmark::DoNotOptimize(found);
        }
        result.lookupMedianUs = median(lookups);
        std::vector<double> misses;
        for (int i = 0; i < 200; ++i) {
            QElapsedTimer one;
            one.start();
            // A number that is not one of the generated fields, so the look-up finds nothing.
            benchmark::DoNotOptimize(zov::contactsModel::findContactByNumber(u"+4631999999"_qs));
            misses.push_back(one.nsecsElapsed() / 1e3);
        }
        result.lookupMissUs = median(misses);
    }
    state.counters["load_ms"] = result.loadMs;
    state.counters["added_mb"] = result.addedMb;
    state.counters["presence_us"] = result.presenceMedianUs;
    state.counters["lookup_us"] = result.lookupMedianUs;
}

} // namespace

// One load; the inner loops give the presence and look-up timings.
BENCHMARK(startLoad)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The load time and the memory the load added, against their goals.
    std::printf("contacts start load, %d users and %d contacts: %.0f ms (goal < 1000 ms), "
                "%.1f MB added (goal <= 30 MB)\n",
                userCount, contactCount, result.loadMs, result.addedMb);
    std::printf("presence event: median %.1f us, worst %.1f us, the first after the load %.1f us "
                "(goal < 1000 us)\n",
                result.presenceMedianUs, result.presenceWorstUs, result.presenceFirstUs);
    std::printf("number look-up: median %.1f us for a contact near the end, %.1f us for an "
                "unknown number (goal < 50 us)\n",
                result.lookupMedianUs, result.lookupMissUs);
    return 0;
}
