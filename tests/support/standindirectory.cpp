#include "standindirectory.h"

#include <QDateTime>
#include <QJsonArray>
#include <QMap>
#include <QUrlQuery>

namespace zov::test {

namespace {
// Generated names index these tables by user or contact number modulo their sizes, 22 first names
// and 17 surnames.
const QStringList firstNames = {"Agnes", "Bertil", "Cecilia", "David",  "Elin",  "Fredrik",
                                "Greta", "Hugo",   "Ida",     "Johan",  "Karin", "Lars",
                                "Moa",   "Nils",   "Olivia",  "Per",    "Rut",   "Sven",
                                "Tove",  "Ulf",    "Vera",    "Wilhelm"};
const QStringList surnames = {"Andersson",  "Berg",   "Carlsson", "Dahl",    "Ek",       "Forsberg",
                              "Gustafsson", "Holm",   "Isaksson", "Jansson", "Karlsson", "Lind",
                              "Nilsson",    "Olsson", "Persson",  "Sjöberg", "Wallin"};
const QStringList departments = {"Sales", "Support", "Finance", "Logistics", "Management"};
// A generated user's status is statuses[u % 7], and presenceStep draws from the same seven slots;
// 0 fills three of them, so it comes up most often.
const int statuses[] = {0, 0, 0, 1, 2, 4, 8};

// Presence icons, served as small SVG pictures.
struct iconData
{
    const char *id;
    const char *name;
    const char *color;
};
// Icon i backs profile i of every generated user (priority i + 1), and the fourth profile is the
// one marked "dnd".
const iconData icons[] = {{"i1", "available", "#2E7D32"},
                          {"i2", "lunch", "#F9A825"},
                          {"i3", "meeting", "#1565C0"},
                          {"i4", "dnd", "#C62828"}};

// A 16 by 16 circle filled with the given colour, sent with an SVG content type so icon URLs
// answer as pictures.
cannedReply svg(const char *color)
{
    cannedReply reply;
    reply.headers = {{"Content-Type", "image/svg+xml"}};
    reply.body = QByteArray(R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16">)"
                            R"(<circle cx="8" cy="8" r="7" fill=")") +
                 color + R"("/></svg>)";
    return reply;
}

// The pairs of a form body, decoded.
QMap<QString, QString> formPairs(const QByteArray &body)
{
    QMap<QString, QString> pairs;
    // Each pair splits at its first '=', so a value may contain further '=' signs. Pairs without
    // '=' are dropped, and a repeated key keeps its last value.
    for (const QByteArray &pair : body.split('&')) {
        const qsizetype equals = pair.indexOf('=');
        if (equals < 0)
            continue;
        pairs.insert(QString::fromUtf8(QByteArray::fromPercentEncoding(pair.left(equals))),
                     QString::fromUtf8(QByteArray::fromPercentEncoding(pair.mid(equals + 1))));
    }
    return pairs;
}

// Shared replies for handlers that change state and for unknown ids.
const cannedReply ok = cannedReply::json(QJsonObject());
const cannedReply notFound = cannedReply::json(QJsonObject{{"error", "not found"}}, 404);

// Looks up the body a company file gives for that route path; without such a route the result is
// an empty object, so the constructor starts with empty data.
QJsonObject routeBody(const QJsonObject &company, const QString &path)
{
    for (const QJsonValue &route : company.value(u"routes").toArray()) {
        if (route.toObject().value(u"path").toString() == path)
            return route.toObject().value(u"body").toObject();
    }
    return {};
}
} // namespace

// Starts from the company file's /combifetch body and contacts list, so generated people join the
// file's own. No route is installed until serve or addPeople runs.
standInDirectory::standInDirectory(standInExchange &exchange, const QJsonObject &company,
                                   QObject *parent)
    : QObject(parent)
    , m_exchange(exchange)
    , m_combifetch(routeBody(company, QStringLiteral("/combifetch")))
    , m_contacts(routeBody(company, QStringLiteral("/user/contacts")).value(u"contacts").toArray())
{
    // The timer is only started by runPresenceDemo.
    connect(&m_presence, &QTimer::timeout, this, &standInDirectory::presenceStep);
}

void standInDirectory::addPeople(int users, int contacts)
{
    // Icons are appended to any the company file lists, and each gets a GET reply at its "url" so
    // the client can fetch it.
    QJsonArray iconList = m_combifetch.value(u"icons").toArray();
    for (const iconData &icon : icons) {
        const QString file = QString::fromLatin1(icon.name) + QStringLiteral(".svg");
        iconList.append(QJsonObject{{"id", icon.id},
                                    {"filename", file},
                                    {"name", icon.name},
                                    {"type", "profile"},
                                    {"url", QStringLiteral("/resources/icon/") + file}});
        m_exchange.setReply("GET", QStringLiteral("/resources/icon/") + file, svg(icon.color));
    }
    // online.svg is served beside the four profile icons but is not listed.
    m_exchange.setReply("GET", QStringLiteral("/resources/icon/online.svg"), svg("#2E7D32"));
    m_combifetch.insert("icons", iconList);

    QJsonArray userList = m_combifetch.value(u"users").toArray();
    for (int u = 0; u < users; ++u) {
        // User u gets id 300 + u and extension 2000 + u.
        const int id = 300 + u;
        const QString userId = QString::number(id);
        QJsonArray profiles;
        const char *names[] = {"Available", "Lunch", "Meeting", "Do not disturb"};
        // Profile ids are "g<user id>-<p>". Each profile goes both into the user and into
        // m_profiles, which answers /user/<id>/profiles and /profile/<id>.
        for (int p = 0; p < 4; ++p) {
            const QJsonObject profile{{"id", QStringLiteral("g%1-%2").arg(id).arg(p)},
                                      {"name", names[p]},
                                      {"pbx_user_id", userId},
                                      {"priority", p + 1},
                                      {"pbx_icon_id", icons[p].id},
                                      {"color", icons[p].color},
                                      {"system", p == 3 ? "dnd" : ""}};
            profiles.append(profile);
            m_profiles.append(profile);
        }
        // The first rule that holds picks the active profile. Example: u=3 gives 1 (Lunch); u=5
        // gives 2, since 5 % 7 is 5 and 5 % 11 is 5; u=7 gives 3, since 7 % 7 is 0 and 7 % 11 is
        // 7. A chosen profile other than 0 is marked "forced".
        const int chosen = u % 7 == 3 ? 1 : u % 11 == 5 ? 2 : u % 13 == 7 ? 3 : 0;
        const int department = u % departments.size();
        // The surname index moves one extra step per full pass through the first names. Example:
        // u=0 is Agnes Andersson, while u=22, back at Agnes, gets (1 + 22) % 17 = 6, Holm.
        QJsonObject user{
            {"id", id},
            {"name", firstNames[u % firstNames.size()]},
            {"surname", surnames[(u / firstNames.size() + u) % surnames.size()]},
            {"extension", QString::number(2000 + u)},
            {"status", statuses[u % 7]},
            {"department_id", QStringLiteral("dep%1").arg(department)},
            {"department_name", departments[department]},
            {"pbx_profile_type", chosen == 0 ? "default" : "forced"},
            {"pbx_profile_id", QStringLiteral("g%1-%2").arg(id).arg(chosen)},
            {"profiles", profiles},
            {"fields",
             QJsonArray{QJsonObject{{"id", QStringLiteral("gf%1-m").arg(id)},
                                    {"type", "mobile"},
                                    {"label", "Mobile"},
                                    {"field", QStringLiteral("+4670%1").arg(5000000 + u)}},
                        QJsonObject{{"id", QStringLiteral("gf%1-e").arg(id)},
                                    {"type", "email"},
                                    {"label", "Work"},
                                    {"field", QStringLiteral("user%1@demo.example").arg(id)}}}}};
        // Every 17th user, counting from u=0, is a favourite.
        if (u % 17 == 0)
            user.insert("favorite", QStringLiteral("fav%1").arg(id));
        userList.append(user);
        // Only generated ids feed the presence demo; users from the company file never change
        // status there.
        m_generatedUsers.append(id);
    }
    m_combifetch.insert("users", userList);

    // Contact c is "gc<c>" with first name (c * 7) % 22. Every ninth contact, counting from c=0,
    // has origin "exchange" and the rest "api".
    for (int c = 0; c < contacts; ++c) {
        const QString id = QStringLiteral("gc%1").arg(c);
        m_contacts.append(QJsonObject{
            {"id", id},
            {"name", firstNames[(c * 7) % firstNames.size()]},
            {"surname", surnames[(c * 3) % surnames.size()] + QStringLiteral(" AB")},
            {"origin", c % 9 == 0 ? "exchange" : "api"},
            {"fields",
             QJsonArray{QJsonObject{{"id", id + QStringLiteral("-w")},
                                    {"type", "work"},
                                    {"label", "Office"},
                                    {"field", QStringLiteral("+46812%1").arg(100000 + c)}}}}});
    }
    // The /combifetch reply is a fixed copy, so it is published again to carry the new people.
    serve();
}

void standInDirectory::serve()
{
    // Other managers read their own keys from the same /combifetch answer: keep them.
    m_exchange.setReply("GET", QStringLiteral("/combifetch"), cannedReply::json(m_combifetch));
    // A handler rather than a fixed reply, so contacts added later show up without serving again.
    m_exchange.setHandler("GET", QStringLiteral("/user/contacts"), [this](const recordedRequest &) {
        return cannedReply::json(QJsonObject{{"contacts", m_contacts}});
    });
    serveProfiles();
    m_exchange.setReply("GET", QStringLiteral("/user/profile/schedule/next/company"),
                        cannedReply::json(QJsonObject()));
    m_exchange.setReply("GET", QStringLiteral("/user/<arg>/profile/schedule/next"),
                        cannedReply::json(QJsonObject()));
    // Favourite changes on users and contacts are accepted with an empty object and change
    // nothing.
    for (const QByteArray &verb : {QByteArray("POST"), QByteArray("DELETE")}) {
        m_exchange.setReply(verb, QStringLiteral("/user/<arg>/favorite"),
                            cannedReply::json(QJsonObject()));
        m_exchange.setReply(verb, QStringLiteral("/contact/<arg>/favorite"),
                            cannedReply::json(QJsonObject()));
    }
    m_exchange.setReply("PATCH", QStringLiteral("/user/<arg>"), cannedReply::json(QJsonObject()));
}

// Compares through toVariant, so an id stored as a JSON number matches its decimal text; returns
// -1 when there is no match.
int standInDirectory::contactRow(const QString &id) const
{
    for (qsizetype row = 0; row < m_contacts.size(); ++row) {
        if (m_contacts.at(row).toObject().value(u"id").toVariant().toString() == id)
            return int(row);
    }
    return -1;
}

void standInDirectory::serveAddressBook()
{
    m_exchange.setHandler("GET", QStringLiteral("/user/contacts"), [this](const recordedRequest &) {
        return cannedReply::json(QJsonObject{{"contacts", m_contacts}});
    });
    // The name, owner and fields of a create or change form.
    const auto apply = [this](QJsonObject &entry, const QByteArray &body) {
        // Every call overwrites name, owner and fields, so a PATCH without "name" clears the name
        // and one without fields empties the list. An empty or missing pbx_user_id is stored as
        // null.
        const QMap<QString, QString> form = formPairs(body);
        entry.insert("name", form.value(u"name"_qs));
        entry.insert("pbx_user_id", form.value(u"pbx_user_id"_qs).isEmpty()
                                        ? QJsonValue()
                                        : QJsonValue(form.value(u"pbx_user_id"_qs)));
        QJsonArray fields;
        // Fields are read as fields[0][type], fields[1][type] and so on, stopping at the first
        // missing index; each gets a fresh "nf" id from m_lastId.
        for (int i = 0; form.contains(QStringLiteral("fields[%1][type]").arg(i)); ++i)
            fields.append(QJsonObject{{"id", QStringLiteral("nf%1").arg(++m_lastId)},
                                      {"type", form.value(QStringLiteral("fields[%1][type]").arg(i))},
                                      {"field", form.value(QStringLiteral("fields[%1][field]").arg(i))}});
        entry.insert("fields", fields);
    };
    m_exchange.setHandler("POST", QStringLiteral("/contact"),
                          [this, apply](const recordedRequest &request) {
                              // The contact id is drawn before apply, so it is lower than its
                              // fields' ids; with m_lastId at 0, a contact with two fields becomes
                              // n1 with fields nf2 and nf3.
                              const QString id = QStringLiteral("n%1").arg(++m_lastId);
                              // The signed-in user made it.
                              QJsonObject entry{{"id", id}, {"origin", "api"},
                                                {"creator_pbx_user_id",
                                                 m_exchange.account().value(u"userId")},
                                                {"departments", QJsonArray()}};
                              apply(entry, request.body);
                              m_contacts.append(entry);
                              return cannedReply::json(QJsonObject{{"id", id}});
                          });
    m_exchange.setHandler("GET", QStringLiteral("/contact/<arg>"),
                          [this](const recordedRequest &request) {
                              // Segment 1 of "/contact/<id>" is the contact id.
                              const int row = contactRow(request.segments().value(1));
                              return row < 0 ? notFound : cannedReply::json(m_contacts.at(row));
                          });
    m_exchange.setHandler("PATCH", QStringLiteral("/contact/<arg>"),
                          [this, apply](const recordedRequest &request) {
                              const int row = contactRow(request.segments().value(1));
                              if (row < 0)
                                  return notFound;
                              // Array elements are values, so the entry is copied, changed and
                              // written back with replace.
                              QJsonObject entry = m_contacts.at(row).toObject();
                              apply(entry, request.body);
                              m_contacts.replace(row, entry);
                              return ok;
                          });
    m_exchange.setHandler("DELETE", QStringLiteral("/contact/<arg>"),
                          [this](const recordedRequest &request) {
                              const int row = contactRow(request.segments().value(1));
                              if (row < 0)
                                  return notFound;
                              m_contacts.removeAt(row);
                              return ok;
                          });
    // Sets the contact's department list to a single entry, or to an empty list when the
    // department id is empty.
    const auto link = [this](const recordedRequest &request, const QString &department) {
        const int row = contactRow(request.segments().value(1));
        if (row < 0)
            return notFound;
        QJsonObject entry = m_contacts.at(row).toObject();
        entry.insert("departments",
                     department.isEmpty()
                         ? QJsonArray()
                         : QJsonArray{QJsonObject{{"department_id", department}}});
        m_contacts.replace(row, entry);
        return ok;
    };
    m_exchange.setHandler("POST", QStringLiteral("/contact/<arg>/department"),
                          [link](const recordedRequest &request) {
                              // The department comes from the form's department_id.
                              return link(request,
                                          formPairs(request.body).value(u"department_id"_qs));
                          });
    m_exchange.setHandler("DELETE", QStringLiteral("/contact/<arg>/department/<arg>"),
                          [link](const recordedRequest &request) { return link(request, {}); });

    // Fields of a user or a contact come back on the feed, as the service sends them.
    for (const QString &owner : {u"user"_qs, u"contact"_qs}) {
        // Field events carry the owner's id under pbx_user_id or pbx_contact_id, and their names
        // start with "UserField" or "ContactField".
        const QString ownerKey = owner == u"user"_qs ? u"pbx_user_id"_qs : u"pbx_contact_id"_qs;
        const QString prefix = owner == u"user"_qs ? u"UserField"_qs : u"ContactField"_qs;
        m_exchange.setHandler(
            "POST", QStringLiteral("/%1/<arg>/field").arg(owner),
            [this, ownerKey, prefix](const recordedRequest &request) {
                const QMap<QString, QString> form = formPairs(request.body);
                const QJsonObject added{{"id", QStringLiteral("nf%1").arg(++m_lastId)},
                                        {"type", form.value(u"type"_qs)},
                                        {"field", form.value(u"field"_qs)},
                                        {ownerKey, request.segments().value(1)}};
                // Nothing is stored; the new field only goes out on the feed and in the reply.
                m_exchange.pushEvent(prefix + u"Create"_qs, added);
                return cannedReply::json(added);
            });
        m_exchange.setHandler("DELETE", QStringLiteral("/%1/<arg>/field/<arg>").arg(owner),
                              [this, ownerKey, prefix](const recordedRequest &request) {
                                  // Segment 3 is the field id and segment 1 the owner; the answer
                                  // is ok whether or not such a field was ever made.
                                  m_exchange.pushEvent(prefix + u"Delete"_qs,
                                                       {{"id", request.segments().value(3)},
                                                        {ownerKey, request.segments().value(1)}});
                                  return ok;
                              });
    }

    // A profile chosen until further notice; "0" goes back to the default one.
    m_exchange.setHandler("POST", QStringLiteral("/user/<arg>/profile/<arg>"),
                          [this](const recordedRequest &request) {
                              // Segment 1 is the user and segment 3 the profile.
                              const QString user = request.segments().value(1);
                              const QString profile = request.segments().value(3);
                              QJsonObject update{{"id", user},
                                                 {"pbx_profile_type",
                                                  profile == u"0"_qs ? "default" : "forced"}};
                              if (profile != u"0"_qs)
                                  update.insert("pbx_profile_id", profile);
                              // Only the event changes what the client sees; /combifetch and
                              // m_profiles stay as they are.
                              m_exchange.pushEvent(QStringLiteral("UserUpdate"), update);
                              return ok;
                          });
    // The signed-in user's avatars (in place of a company file's fixed answer).
    m_exchange.setHandler(
        "GET",
        QStringLiteral("/user/%1/avatar")
            .arg(m_exchange.account().value(u"userId").toVariant().toString()),
        [this](const recordedRequest &) { return cannedReply::json(m_avatars); });
    // Only the Content-Type is checked, not the upload itself. The new avatar is listed inactive
    // under the signed-in user and returned under "avatar".
    m_exchange.setHandler("POST", QStringLiteral("/user/avatar"),
                          [this](const recordedRequest &request) {
                              if (!request.header("Content-Type").startsWith("multipart/form-data"))
                                  return cannedReply::json(QJsonObject{{"error", "no file"}}, 400);
                              const QJsonObject added{{"id", QStringLiteral("na%1").arg(++m_lastId)},
                                                      {"pbx_user_id", m_exchange.account().value(u"userId")},
                                                      {"active", false}};
                              m_avatars.append(added);
                              return cannedReply::json(QJsonObject{{"avatar", added}});
                          });
    // Activation is accepted but changes no avatar.
    m_exchange.setReply("PATCH", QStringLiteral("/user/avatar/<arg>"), ok);
    m_exchange.setHandler("DELETE", QStringLiteral("/user/<arg>/avatar/<arg>"),
                          [this](const recordedRequest &request) {
                              // Segment 3 is the avatar id.
                              for (qsizetype row = 0; row < m_avatars.size(); ++row) {
                                  if (m_avatars.at(row).toObject().value(u"id").toString() ==
                                      request.segments().value(3)) {
                                      m_avatars.removeAt(row);
                                      return ok;
                                  }
                              }
                              return notFound;
                          });
}

// Appends, then installs the profile routes again; they read m_profiles live, so the new profiles
// are answered at once.
void standInDirectory::addProfiles(const QJsonArray &profiles)
{
    for (const QJsonValue &profile : profiles)
        m_profiles.append(profile);
    serveProfiles();
}

void standInDirectory::serveProfiles()
{
    m_exchange.setHandler("GET", QStringLiteral("/user/<arg>/profiles"),
                          [this](const recordedRequest &request) {
                              const QString userId = request.segments().value(1);
                              QJsonArray own;
                              for (const QJsonValue &profile : std::as_const(m_profiles)) {
                                  // pbx_user_id is compared as a string, which matches the text
                                  // ids that addPeople writes.
                                  if (profile.toObject().value(u"pbx_user_id").toString() == userId)
                                      own.append(profile);
                              }
                              return cannedReply::json(QJsonObject{{"profiles", own}});
                          });
    m_exchange.setHandler("GET", QStringLiteral("/profile/<arg>"),
                          [this](const recordedRequest &request) {
                              const QString id = request.segments().value(1);
                              for (const QJsonValue &profile : std::as_const(m_profiles)) {
                                  if (profile.toObject().value(u"id").toString() == id)
                                      return cannedReply::json(profile);
                              }
                              return cannedReply::json(QJsonObject{{"error", "not found"}}, 404);
                          });
}

void standInDirectory::serveSchedules()
{
    m_exchange.setHandler(
        "GET", QStringLiteral("/user/<arg>/profile/schedule"), [this](const recordedRequest &request) {
            const QUrlQuery query(request.query);
            const auto moment = [&query](const QString &key) {
                return QDateTime::fromString(query.queryItemValue(key, QUrl::FullyDecoded),
                                             Qt::ISODate);
            };
            const QDateTime from = moment(QStringLiteral("start"));
            const QDateTime to = moment(QStringLiteral("end"));
            QJsonArray found;
            for (const QJsonValue &value : m_schedules) {
                const QJsonObject entry = value.toObject();
                // The user is compared through toVariant, so numeric and text user ids both match
                // segment 1.
                if (entry.value(u"pbx_user_id").toVariant().toString() != request.segments().value(1))
                    continue;
                const QDateTime start = QDateTime::fromString(entry.value(u"start").toString(), Qt::ISODate);
                const QDateTime end = QDateTime::fromString(entry.value(u"end").toString(), Qt::ISODate);
                // A repeated entry may reach the range from any earlier start.
                const bool repeats = entry.value(u"repeat").toString() != u"no-repeat"_qs;
                // Example: a range from 08:00 to 12:00 takes a one-off entry from 11:00 to 13:00,
                // but not one from 06:00 to 08:00, since its end is not after the range's start; a
                // repeated entry only needs to start before 12:00.
                if (start < to && (repeats || end > from))
                    found.append(entry);
            }
            return cannedReply::json(QJsonObject{{"schedules", found}});
        });
    m_exchange.setHandler(
        "POST", QStringLiteral("/calendar/<arg>/schedule"),
        [this](const recordedRequest &request) {
            const QString calendar = request.segments().value(1);
            QString profileId;
            QJsonValue ownerId;
            // Looks through the signed-in user's own profiles, then m_profiles. Nothing stops at a
            // match, so a later match overrides an earlier one.
            const QJsonArray own = m_combifetch.value(u"user").toObject().value(u"profiles").toArray();
            for (const QJsonArray &profiles : {own, m_profiles}) {
                for (const QJsonValue &profile : profiles) {
                    for (const QJsonValue &owned :
                         profile.toObject().value(u"pbx_calendar").toArray()) {
                        if (owned.toObject().value(u"pbx_calendar_id").toString() != calendar)
                            continue;
                        profileId = profile.toObject().value(u"id").toString();
                        ownerId = profile.toObject().value(u"pbx_user_id");
                    }
                }
            }
            // A calendar that belongs to no profile answers 404 and stores nothing.
            if (profileId.isEmpty())
                return notFound;
            const QMap<QString, QString> form = formPairs(request.body);
            // "repeat_every" becomes 0 when absent or not a number, and repeat_every_end is added
            // only when the form sends it.
            QJsonObject entry{{"id", QStringLiteral("ns%1").arg(++m_lastId)},
                              {"pbx_calendar_id", calendar},
                              {"pbx_profile_id", profileId},
                              {"pbx_user_id", ownerId},
                              {"origin", "api"},
                              {"start", form.value(u"start"_qs)},
                              {"end", form.value(u"end"_qs)},
                              {"repeat", form.value(u"repeat"_qs)},
                              {"repeat_every", form.value(u"repeat_every"_qs).toInt()},
                              {"name", form.value(u"name"_qs)}};
            if (form.contains(u"repeat_every_end"_qs))
                entry.insert("repeat_every_end", form.value(u"repeat_every_end"_qs));
            m_schedules.append(entry);
            // The stored entry is pushed, so a later GET finds the same object the event carried.
            m_exchange.pushEvent(QStringLiteral("UserScheduleCreate"), entry);
            return cannedReply::json(QJsonObject{{"id", entry.value(u"id")}});
        });
    m_exchange.setHandler("DELETE", QStringLiteral("/calendar/<arg>/schedule/<arg>"),
                          [this](const recordedRequest &request) {
                              for (qsizetype row = 0; row < m_schedules.size(); ++row) {
                                  const QJsonObject entry = m_schedules.at(row).toObject();
                                  // Both the schedule id (segment 3) and its calendar (segment 1)
                                  // must match before it is removed and pushed as
                                  // "UserScheduleDelete".
                                  if (entry.value(u"id").toString() == request.segments().value(3) &&
                                      entry.value(u"pbx_calendar_id").toString() ==
                                          request.segments().value(1)) {
                                      m_schedules.removeAt(row);
                                      m_exchange.pushEvent(QStringLiteral("UserScheduleDelete"), entry);
                                      return ok;
                                  }
                              }
                              return notFound;
                          });
}

void standInDirectory::runPresenceDemo(std::chrono::milliseconds step)
{
    // The timer repeats, so a step fires every interval until it is stopped.
    m_presence.start(step);
}

void standInDirectory::presenceStep()
{
    // Without generated users there is nothing to pick, and the step pushes nothing.
    if (m_generatedUsers.isEmpty())
        return;
    // A small fixed generator: the same demo on every run.
    m_seed = m_seed * 1103515245 + 12345;
    // The user is chosen from the seed's bits above the lowest eight, and the status from bits 20
    // and up.
    const int user = m_generatedUsers.at(int((m_seed >> 8) % quint32(m_generatedUsers.size())));
    const int status = statuses[(m_seed >> 20) % 7];
    // Pushes the numeric user id and the new status; the stored /combifetch users keep their old
    // status.
    m_exchange.pushEvent(QStringLiteral("UserStatus"), {{"pbx_user_id", user}, {"status", status}});
}

} // namespace zov::test
