// A long session: the program's managers (the manager registry with its session start chain)
// signed in to the stand-in exchange with a company of some size (1,000 users, 5,000 address-book
// contacts, 50 queues with members, callers and call records, chat rooms, voicemails, web chats,
// call history), then 100 reconnections of the event feed with events in between (callers who
// arrive and leave, pauses, presence, chat and web-chat messages, missed calls). Every
// reconnection runs the whole start chain again.
//
// Reports, before the first reconnection and after the last: the live list items by class (and
// whether they came back to the same figures after every reconnection), the heap in use and the
// resident memory after a trim, and the main thread's processor time per queue tick and per
// "Queue" event. Goals: the same live items after every reconnection, heap +1 % at most, tick and
// event times unchanged. The logger's in-memory records (kept for the log reader since the start)
// are dropped before each measure and counted apart; so are the stand-in's recorded requests.
#include "itemcensus.h"
#include "logger.h"
#include "models.h"
#include "modules.h"
#include "notifier.h"
#include "permissions.h"
#include "queues.h"
#include "sessionrig.h"
#include "standinchats.h"
#include "standindirectory.h"
#include "standinhistory.h"
#include "standinmailbox.h"
#include "standinqueues.h"
#include "standinrouting.h"
#include "standinwebchat.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <malloc.h>
#include <unistd.h>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int userCount = 1000;
constexpr int contactCount = 5000;
constexpr int queueCount = 50;
constexpr int membersPerQueue = 20;
constexpr int callersPerQueue = 5;
constexpr int recordsPerQueue = 60;
constexpr int roomCount = 30;
constexpr int voicemailCount = 300;
constexpr int reconnections = 100;
constexpr int timedRuns = 300;

class quietDesktop : public zov::notifier
{
public:
    void showNotification(QString, const QString &, int, const QJsonObject &) override {}
    void removeNotification(const QString &) override {}
    void raiseAndActivate() override {}
    bool isWindowActive() const override { return false; }
};

long heapInUseKib()
{
    return long(mallinfo2().uordblks / 1024);
}

long residentKib()
{
    QFile statm(u"/proc/self/statm"_s);
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields.at(1).toLong() * (sysconf(_SC_PAGESIZE) / 1024) : 0;
}

double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

QString queueId(int q)
{
    return QString::number(500 + q);
}

// The company on the stand-in, with the signed-in user 101 (Anna) a member of every other queue.
struct company
{
    explicit company(zov::test::standInService &service)
        : exchange(service.exchange)
    {
        QFile file(QStringLiteral(ZOV_STANDIN_DATA_DIR "/program-company.json"));
        if (!file.open(QIODevice::ReadOnly) || !exchange.loadCompany(file.fileName()))
            return;
        const QJsonObject data = QJsonDocument::fromJson(file.readAll()).object();
        directory = std::make_unique<zov::test::standInDirectory>(exchange, data);
        directory->addPeople(userCount, contactCount);
        directory->serveAddressBook();
        queues = std::make_unique<zov::test::standInQueues>(exchange, directory->combifetch());
        QJsonArray all;
        QJsonArray records;
        for (int q = 0; q < queueCount; ++q) {
            QJsonArray members;
            if (q % 2 == 0)
                members.append(zov::test::standInQueues::member(queueId(q), u"m%1-own"_s.arg(q),
                                                                u"101"_s, u"Anna"_s, 0));
            for (int m = 0; m < membersPerQueue; ++m) {
                const int user = 300 + (q * membersPerQueue + m) % userCount;
                members.append(zov::test::standInQueues::member(
                    queueId(q), u"m%1-%2"_s.arg(q).arg(m), QString::number(user),
                    u"Agent %1"_s.arg(user), m + 1));
            }
            QJsonArray callers;
            for (int c = 0; c < callersPerQueue; ++c)
                callers.append(caller(q, u"c%1-%2"_s.arg(q).arg(c), c + 1));
            QJsonObject queue{{"id", queueId(q)},
                              {"name", u"Queue %1"_s.arg(q)},
                              {"pbx_queue_number", QString::number(800 + q)},
                              {"service_level_time", 600},
                              {"access", QJsonObject{{"pause_members", 1}, {"login_members", 1}}},
                              {"members", members},
                              {"callers", callers}};
            if (q == 0) {
                queue.insert(u"pbx_omnigroup_id"_s, u"g1"_s);
                queue.insert(u"webchat_channel_id"_s, u"wc1"_s);
            }
            all.append(queue);
            for (int r = 0; r < recordsPerQueue; ++r)
                records.append(QJsonObject{
                    {"id", u"q%1-r%2"_s.arg(q).arg(r)},
                    {"ast_queue_id", queueId(q)},
                    {"callerid", u"+4670%1"_s.arg(q * 1000 + r, 7, 10, QLatin1Char('0'))},
                    {"calldate",
                     QDateTime::currentDateTime().addSecs(-600 * r).toString(Qt::ISODate)},
                    {"disposition", r % 3 == 0 ? "ANSWERED" : "NOANSWERED"},
                    {"handled", QJsonObject{{"status", r % 2 ? "handled" : "new"}}}});
        }
        queues->setQueues(all);
        queues->setCallRecords(records);

        webchat = std::make_unique<zov::test::standInWebchat>(exchange, u"101"_s);
        webchat->setGroups({QJsonObject{
            {"id", "g1"}, {"name", "Web shop"}, {"channels", QJsonObject{{"webchatt", true}}}}});
        webchat->reset();
        for (int s = 0; s < 10; ++s)
            webchat->addSession(QString::number(100 + s), u"g1"_s, u"Visitor %1"_s.arg(s));

        chats = std::make_unique<zov::test::standInChats>(exchange);
        for (int r = 0; r < roomCount; ++r) {
            const QString room = u"room%1"_s.arg(r);
            chats->addRoom(room, u"Room %1"_s.arg(r),
                           {u"101"_s, QString::number(300 + r), QString::number(400 + r)},
                           u"101"_s);
            chats->fillRoom(room, 60, QDateTime::currentDateTimeUtc().addDays(-1));
        }

        mailbox = std::make_unique<zov::test::standInMailbox>(exchange);
        for (int v = 0; v < voicemailCount; ++v)
            mailbox->addVoicemail(zov::test::standInMailbox::voicemail(
                u"vm%1"_s.arg(v), u"+4670%1"_s.arg(v, 7, 10, QLatin1Char('0')), 20,
                QDateTime::currentDateTime().addSecs(-3600 * v).toString(Qt::ISODate), v % 4 == 0));

        history = std::make_unique<zov::test::standInHistory>(exchange);
        history->fill(500, QDateTime::currentDateTime());

        routing = std::make_unique<zov::test::standInRouting>(exchange);
        QFile routingFile(QStringLiteral(ZOV_STANDIN_DATA_DIR "/routing-company.json"));
        if (routingFile.open(QIODevice::ReadOnly))
            routing->setCompany(QJsonDocument::fromJson(routingFile.readAll()).object());
        ready = true;
    }

    static QJsonObject caller(int q, const QString &id, int position)
    {
        return {{"id", id},
                {"number", u"+4671%1"_s.arg(q * 100 + position, 7, 10, QLatin1Char('0'))},
                {"pbx_queue_id", queueId(q)},
                {"position", position},
                {"wait_time", 10},
                {"added", QDateTime::currentDateTimeUtc().addSecs(-60).toString(Qt::ISODate)}};
    }

    // What happens between two reconnections; it leaves the company as it found it, but for
    // the new chat message, web chat and call record, which the service keeps.
    void events(int round)
    {
        for (int i = 0; i < 5; ++i) {
            const QString q = queueId((round * 5 + i) % queueCount);
            const QString id = u"x%1-%2"_s.arg(round).arg(i);
            queues->callerArrives(q, id,
                                  u"+46709%1"_s.arg(round * 10 + i, 6, 10, QLatin1Char('0')));
            queues->setPaused(q, u"m%1-%2"_s.arg(q.toInt() - 500).arg(i), true);
            exchange.pushEvent(u"UserStatus"_s, {{"pbx_user_id", 300 + (round * 7 + i) % userCount},
                                                 {"status", i % 2 ? 1 : 0}});
            queues->callerLeaves(q, id);
            queues->setPaused(q, u"m%1-%2"_s.arg(q.toInt() - 500).arg(i), false);
        }
        chats->post(u"room%1"_s.arg(round % roomCount), QString::number(300 + round % roomCount),
                    u"Message %1"_s.arg(round));
        const QString visitor = QString::number(1000 + round);
        webchat->visitorArrives(visitor, u"g1"_s, u"Visitor %1"_s.arg(round));
        webchat->visitorSays(visitor, u"Hello"_s);
        webchat->visitorLeaves(visitor);
        history->addRecord(
            zov::test::standInHistory::record(u"live%1"_s.arg(round), u"IN"_s, u"CANCEL"_s,
                                              u"+46708%1"_s.arg(round, 6, 10, QLatin1Char('0')),
                                              u"201"_s, QDateTime::currentDateTime()));
    }

    zov::test::standInExchange &exchange;
    std::unique_ptr<zov::test::standInDirectory> directory;
    std::unique_ptr<zov::test::standInQueues> queues;
    std::unique_ptr<zov::test::standInWebchat> webchat;
    std::unique_ptr<zov::test::standInChats> chats;
    std::unique_ptr<zov::test::standInMailbox> mailbox;
    std::unique_ptr<zov::test::standInHistory> history;
    std::unique_ptr<zov::test::standInRouting> routing;
    bool ready = false;
};

// The client side as the application wires it.
struct client
{
    explicit client(const zov::test::standInService &service)
        : session(service)
    {}

    zov::test::sessionClient session;
    zov::permissions rights{session.rest};
    zov::models registry{session.rest};
    quietDesktop desktop;
    zov::modules managers{{session.rest, session.connections, session.store, session.sso,
                           session.feed, rights, registry, desktop}};
};

// Lets the program work until nothing has been asked of the stand-in for a while.
void settle(zov::test::standInExchange &exchange, int quietMs = 400)
{
    qsizetype seen = -1;
    QElapsedTimer quiet;
    while (true) {
        QTest::qWait(50);
        const qsizetype now = exchange.requests().size();
        if (now != seen) {
            seen = now;
            quiet.restart();
        } else if (quiet.elapsed() >= quietMs) {
            return;
        }
    }
}

struct snapshot
{
    QMap<QString, int> items;
    long heapKib = 0;
    long residentKib = 0;
    double tickMs = 0;
    double eventMs = 0;
};

// Drops what only grows by design (the logger's records, the stand-in's request log), trims,
// and takes the figures.
snapshot measure(client &program, company &service)
{
    zov::logger::instance()->records()->clear();
    service.exchange.clearRequests();
    QCoreApplication::processEvents();
    malloc_trim(0);
    snapshot taken;
    taken.items = zov::itemCensus::liveByClass();
    taken.heapKib = heapInUseKib();
    taken.residentKib = residentKib();

    std::vector<double> ticks;
    for (int i = 0; i < timedRuns; ++i) {
        const double start = threadCpuMs();
        program.managers.queues()->updateData();
        ticks.push_back(threadCpuMs() - start);
    }
    taken.tickMs = median(ticks);
    // A "Queue" event of one queue after another, as the service sends them (only the manager's
    // work is timed, not the feed's framing).
    std::vector<QJsonObject> events;
    for (int q = 0; q < queueCount; ++q)
        events.push_back(service.queues->event(queueId(q)));
    std::vector<double> times;
    for (int i = 0; i < timedRuns; ++i) {
        const double start = threadCpuMs();
        emit program.session.feed.queueEvent(events[size_t(i) % events.size()]);
        times.push_back(threadCpuMs() - start);
    }
    taken.eventMs = median(times);
    return taken;
}

QString differences(const QMap<QString, int> &before, const QMap<QString, int> &after)
{
    QStringList changed;
    QStringList classes = before.keys() + after.keys();
    classes.removeDuplicates();
    for (const QString &name : std::as_const(classes))
        if (before.value(name) != after.value(name))
            changed << u"%1 %2 -> %3"_s.arg(name).arg(before.value(name)).arg(after.value(name));
    return changed.join(u", "_s);
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir home;
    for (const char *folder : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        qputenv(folder, QDir(home.path()).filePath(QString::fromLatin1(folder)).toUtf8());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    zov::test::standInService service;
    company data(service);
    if (!service.started || !data.ready) {
        std::fprintf(stderr, "the stand-in exchange did not start\n");
        return 1;
    }
    zov::itemCensus::start();
    client program(service);
    const auto account = zov::test::standInService::passwordUser();
    program.managers.auth()->login(account.username, account.password);
    if (!QTest::qWaitFor(
            [&] { return program.managers.auth()->status() == zov::AuthStatus::Success; }, 10000)) {
        std::fprintf(stderr, "the login did not succeed\n");
        return 1;
    }
    settle(service.exchange, 1000);
    std::printf(
        "company: %d users and contacts, %d queues, %d callers, %d chat rooms, %d "
        "voicemails\n",
        int(program.registry.contactsModel()->master()->count()),
        int(program.registry.queues()->count()), int(program.registry.queuesCallers()->count()),
        int(program.registry.chats()->count()), int(program.registry.voicemails()->count()));
    const snapshot before = measure(program, data);

    int logRecords = 0;
    int roundsWithOtherItems = 0;
    QString firstDifference;
    QElapsedTimer wall;
    wall.start();
    // ZOV_SOAK_EVENTS=0 leaves out the events, whose data the stand-in (in this process) keeps.
    const bool withEvents = qEnvironmentVariable("ZOV_SOAK_EVENTS", u"1"_s) != u"0"_s;
    for (int round = 0; round < reconnections; ++round) {
        if (withEvents)
            data.events(round);
        settle(service.exchange, 200);
        service.exchange.dropFeedConnections();
        settle(service.exchange);
        logRecords += int(zov::logger::instance()->records()->count());
        zov::logger::instance()->records()->clear();
        service.exchange.clearRequests();
        QCoreApplication::processEvents();
        if ((round + 1) % 25 == 0) {
            malloc_trim(0);
            std::printf("after %d reconnections: heap in use %ld KiB\n", round + 1, heapInUseKib());
        }
        const QString changed = differences(before.items, zov::itemCensus::liveByClass());
        if (!changed.isEmpty()) {
            ++roundsWithOtherItems;
            if (firstDifference.isEmpty())
                firstDifference = u"after reconnection %1: %2"_s.arg(round + 1).arg(changed);
        }
    }
    const snapshot after = measure(program, data);

    const auto change = [](double from, double to) {
        return from ? 100.0 * (to - from) / from : 0.0;
    };
    std::printf("%d reconnections in %.0f s, %d log records meanwhile (dropped before each "
                "measure)\n",
                reconnections, wall.elapsed() / 1000.0, logRecords);
    std::printf("live items by class, before -> after:\n");
    QStringList classes = before.items.keys() + after.items.keys();
    classes.removeDuplicates();
    classes.sort();
    for (const QString &name : std::as_const(classes))
        std::printf("  %-28s %7d -> %7d\n", qPrintable(name), before.items.value(name),
                    after.items.value(name));
    std::printf("reconnections after which the live items differed from before: %d of %d "
                "(goal: 0)%s%s\n",
                roundsWithOtherItems, reconnections, firstDifference.isEmpty() ? "" : "; first ",
                qPrintable(firstDifference));
    std::printf("heap in use after a trim: %ld KiB -> %ld KiB (%+.2f %%; goal: +1 %% at most)\n",
                before.heapKib, after.heapKib, change(before.heapKib, after.heapKib));
    std::printf("resident after a trim: %ld KiB -> %ld KiB (%+.2f %%)\n", before.residentKib,
                after.residentKib, change(before.residentKib, after.residentKib));
    std::printf("main thread CPU per queue tick (median of %d): %.3f ms -> %.3f ms (%+.1f %%)\n",
                timedRuns, before.tickMs, after.tickMs, change(before.tickMs, after.tickMs));
    std::printf(
        "main thread CPU per \"Queue\" event (median of %d): %.3f ms -> %.3f ms (%+.1f %%)\n",
        timedRuns, before.eventMs, after.eventMs, change(before.eventMs, after.eventMs));
    zov::itemCensus::stop();
    return 0;
}
