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
// event times unchanged. The logger's in-memory records (kept for the log reader since the start,
// with no cap) are measured apart: the heap is given with them and without them. The stand-in's
// recorded requests and feed messages (in this process) are dropped after each reconnection; the
// data it keeps of the events, as the service does (chat messages, web chats, call records), is
// measured apart too: the stand-in forgets it before the last figures, without telling the
// program, which has seen it all along.
//
// Processor times follow the load of the machine's other work. ZOV_SOAK_INSTRUCTIONS=1 runs the
// bench again under callgrind (valgrind), which counts the instructions of every tick and event
// instead: a figure that two runs of the same build repeat, whatever else the machine does.
// (Valgrind 3.19 cannot read a Debug build's split debug information: run a copy stripped of it,
// `objcopy --strip-debug`.)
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
#include <QMutex>
#include <QSet>
#include <QThread>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define ZOV_SOAK_CALLGRIND 1
#endif

using namespace Qt::Literals::StringLiterals;

// QtCore's table of debugging hooks (declared in its private headers).
extern quintptr qtHookData[];

namespace {

constexpr int userCount = 1000;
constexpr int contactCount = 5000;
constexpr int queueCount = 50;
constexpr int membersPerQueue = 20;
constexpr int callersPerQueue = 5;
constexpr int recordsPerQueue = 60;
constexpr int roomCount = 30;
constexpr int voicemailCount = 300;
constexpr int defaultReconnections = 100;
constexpr int timedRuns = 300;

class quietDesktop : public zov::notifier
{
public:
    void showNotification(QString, const QString &, int, const QJsonObject &) override {}
    void removeNotification(const QString &) override {}
    void raiseAndActivate() override {}
    bool isWindowActive() const override { return false; }
};

// Every live QObject, by class, through QtCore's object hooks (the ones debugging tools use):
// the list item census does not see engines, sockets, timers or proxies.
namespace objectHooks {
constexpr int addObject = 3;
constexpr int removeObject = 4;
} // namespace objectHooks

QMutex &objectsLock()
{
    static QMutex lock;
    return lock;
}

QSet<QObject *> &liveObjects()
{
    static QSet<QObject *> objects;
    return objects;
}

void objectBorn(QObject *object)
{
    const QMutexLocker guard(&objectsLock());
    liveObjects().insert(object);
}

void objectDied(QObject *object)
{
    const QMutexLocker guard(&objectsLock());
    liveObjects().remove(object);
}

void startObjectCensus(qsizetype expected)
{
    liveObjects().reserve(expected);
    qtHookData[objectHooks::addObject] = reinterpret_cast<quintptr>(&objectBorn);
    qtHookData[objectHooks::removeObject] = reinterpret_cast<quintptr>(&objectDied);
}

void stopObjectCensus()
{
    qtHookData[objectHooks::addObject] = 0;
    qtHookData[objectHooks::removeObject] = 0;
    const QMutexLocker guard(&objectsLock());
    liveObjects().clear();
}

QMap<QString, int> liveObjectsByClass()
{
    const QMutexLocker guard(&objectsLock());
    QMap<QString, int> byClass;
    for (QObject *object : std::as_const(liveObjects()))
        ++byClass[QString::fromLatin1(object->metaObject()->className())];
    return byClass;
}

// The connections going out of the live objects of the main thread, by sender and receiver
// class ("sender -> receiver", or "-> a function"), read from each object's own dump: a
// connection made at every reconnection and never broken shows here, whatever its objects.
QStringList *capturedLines = nullptr;
QtMessageHandler logHandler = nullptr;
void captureLine(QtMsgType type, const QMessageLogContext &context, const QString &line)
{
    if (QThread::currentThread() == QCoreApplication::instance()->thread())
        capturedLines->append(line);
    else if (logHandler)
        logHandler(type, context, line);
}

QMap<QString, int> connectionsByClass()
{
    QList<QObject *> objects;
    {
        const QMutexLocker guard(&objectsLock());
        for (QObject *object : std::as_const(liveObjects()))
            if (object->thread() == QThread::currentThread())
                objects.append(object);
    }
    QMap<QString, int> byPair;
    QStringList lines;
    capturedLines = &lines;
    logHandler = qInstallMessageHandler(&captureLine);
    for (QObject *object : std::as_const(objects)) {
        lines.clear();
        object->dumpObjectInfo();
        const QString sender = QString::fromLatin1(object->metaObject()->className());
        for (const QString &line : std::as_const(lines)) {
            // A connection to a function or lambda does not name its receiver.
            const qsizetype arrow = line.indexOf(u"--> "_s);
            if (arrow >= 0)
                ++byPair[sender + u" -> "_s + line.mid(arrow + 4).section(u"::"_s, 0, 0)];
            else if (line.contains(u"<functor or function pointer>"_s))
                ++byPair[sender + u" -> a function"_s];
        }
    }
    qInstallMessageHandler(logHandler);
    capturedLines = nullptr;
    return byPair;
}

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

// A fixed piece of work like the program's (sorting names): its time tells the processor's
// speed at that moment.
double referenceWorkMs()
{
    static const QStringList names = [] {
        QStringList made;
        for (int i = 0; i < 2000; ++i)
            made.append(u"Name %1"_s.arg((i * 7919) % 2000));
        return made;
    }();
    const double start = threadCpuMs();
    QStringList sorted = names;
    std::sort(sorted.begin(), sorted.end());
    return threadCpuMs() - start;
}

// The instructions of chosen pieces of work, when the bench runs under callgrind (started with
// --instr-atstart=no --collect-atstart=no): counted only inside `count`, and read back from the
// profile that each `total` writes.
class instructionCount
{
public:
    // The profiles' file, as given to callgrind; empty when not counting.
    static QString profile() { return qEnvironmentVariable("ZOV_SOAK_CALLGRIND_OUT"); }

    static bool counting()
    {
#ifdef ZOV_SOAK_CALLGRIND
        return RUNNING_ON_VALGRIND && !profile().isEmpty();
#else
        return false;
#endif
    }

    instructionCount()
    {
#ifdef ZOV_SOAK_CALLGRIND
        if (counting())
            CALLGRIND_START_INSTRUMENTATION;
#endif
    }

    template<typename Work>
    void count(Work work)
    {
#ifdef ZOV_SOAK_CALLGRIND
        if (counting())
            CALLGRIND_TOGGLE_COLLECT;
        work();
        if (counting())
            CALLGRIND_TOGGLE_COLLECT;
#else
        work();
#endif
    }

    // The instructions counted since the last total (of any counter).
    double total()
    {
#ifdef ZOV_SOAK_CALLGRIND
        if (!counting())
            return 0;
        CALLGRIND_DUMP_STATS;
        CALLGRIND_STOP_INSTRUMENTATION;
        // Callgrind numbers the profiles it writes on request from 1.
        static int written = 0;
        QFile dump(profile() + u".%1"_s.arg(++written));
        double instructions = 0;
        if (dump.open(QIODevice::ReadOnly)) {
            while (!dump.atEnd()) {
                const QByteArray line = dump.readLine();
                // The first figure is the instructions, whatever else is counted.
                if (line.startsWith("totals:"))
                    instructions = line.mid(7).trimmed().split(' ').value(0).toDouble();
            }
            dump.remove();
        }
        return instructions;
#else
        return 0;
#endif
    }
};

#ifdef ZOV_SOAK_CALLGRIND
// Runs this program again under callgrind, counting nothing until asked, with a fixed hash seed
// (the order of a hash's walk changes the work), and gives back its exit status.
int runUnderCallgrind(char **argv)
{
    char self[4096] = {};
    if (readlink("/proc/self/exe", self, sizeof self - 1) <= 0)
        return 1;
    QTemporaryDir profiles;
    const QByteArray profile = QDir(profiles.path()).filePath(u"callgrind.out"_s).toUtf8();
    qputenv("ZOV_SOAK_CALLGRIND_OUT", profile);
    qputenv("QT_HASH_SEED", "0");
    QList<QByteArray> arguments = {"valgrind", "--tool=callgrind", "--instr-atstart=no",
                                   "--collect-atstart=no", "--callgrind-out-file=" + profile,
                                   self};
    for (char **argument = argv + 1; *argument; ++argument)
        arguments.append(*argument);
    std::vector<char *> pointers;
    for (QByteArray &argument : arguments)
        pointers.push_back(argument.data());
    pointers.push_back(nullptr);
    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0) {
        execvp("valgrind", pointers.data());
        std::fprintf(stderr, "valgrind did not start\n");
        std::_Exit(127);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) < 0)
        return 1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}
#endif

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
    // the new chat message, web chat and call record, which the service keeps (until
    // forgetEvents).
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
        const QJsonObject posted =
            chats->post(u"room%1"_s.arg(round % roomCount),
                        QString::number(300 + round % roomCount), u"Message %1"_s.arg(round));
        keptMessages.append(posted.value(u"id").toString());
        const QString visitor = QString::number(1000 + round);
        webchat->visitorArrives(visitor, u"g1"_s, u"Visitor %1"_s.arg(round));
        webchat->visitorSays(visitor, u"Hello"_s);
        webchat->visitorLeaves(visitor);
        keptWebchats.append(visitor);
        const QString record = u"live%1"_s.arg(round);
        history->addRecord(zov::test::standInHistory::record(
            record, u"IN"_s, u"CANCEL"_s, u"+46708%1"_s.arg(round, 6, 10, QLatin1Char('0')),
            u"201"_s, QDateTime::currentDateTime()));
        keptRecords.append(record);
    }

    // The service's side of the events, gone without a word to the program: what is left in
    // this process is the company of the start and what the program holds.
    void forgetEvents()
    {
        for (const QString &id : std::as_const(keptMessages))
            chats->take(id);
        for (const QString &id : std::as_const(keptWebchats))
            webchat->forget(id);
        for (const QString &id : std::as_const(keptRecords))
            history->removeRecord(id);
        keptMessages = {};
        keptWebchats = {};
        keptRecords = {};
    }

    zov::test::standInExchange &exchange;
    std::unique_ptr<zov::test::standInDirectory> directory;
    std::unique_ptr<zov::test::standInQueues> queues;
    std::unique_ptr<zov::test::standInWebchat> webchat;
    std::unique_ptr<zov::test::standInChats> chats;
    std::unique_ptr<zov::test::standInMailbox> mailbox;
    std::unique_ptr<zov::test::standInHistory> history;
    std::unique_ptr<zov::test::standInRouting> routing;
    QStringList keptMessages;
    QStringList keptWebchats;
    QStringList keptRecords;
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

// Lets the program work until nothing has been asked of the stand-in for a while. Under a heap
// profiler the program is several times slower: ZOV_SOAK_SLOWDOWN=N waits N times as long.
void settle(zov::test::standInExchange &exchange, int quietMs = 400)
{
    static const int slowdown = std::max(1, qEnvironmentVariableIntValue("ZOV_SOAK_SLOWDOWN"));
    quietMs *= slowdown;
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
    QMap<QString, int> objects;
    QMap<QString, int> connections;
    int logRecords = 0;
    long heapWithLogKib = 0;
    long heapWithServiceKib = 0;
    long heapKib = 0;
    long residentKib = 0;
    double tickMs = 0;
    double fastestTickMs = 0;
    double eventMs = 0;
    double fastestEventMs = 0;
    // Under callgrind: instructions per tick and per event (the mean of the runs).
    double tickInstructions = 0;
    double eventInstructions = 0;
    // The same fixed work timed between the runs: on a shared machine the processor's speed for
    // this thread changes with its neighbours, and the ratio to this work does not.
    double referenceMs = 0;
};

// The live items of the program but the log's records, which are kept by design and measured
// apart.
QMap<QString, int> programItems()
{
    QMap<QString, int> items = zov::itemCensus::liveByClass();
    items.remove(u"zov::logRecord"_s);
    return items;
}

// Drops the stand-in's records of the run, trims, and takes the figures: the heap with the
// logger's in-memory records (kept for the log reader since the start), then without them, then
// also without the stand-in's data of the events.
snapshot measure(client &program, company &service)
{
    // A "Queue" event of one queue after another, as the service sends them (only the manager's
    // work is timed, not the feed's framing): the events of the first measure, every time, since
    // the rounds leave fields in the service's queues (a member's pause, the call counts) that
    // make another event more work to read. Kept as text made before the first heap figure: an
    // object would share the service's queue and keep its first version alive once it changes.
    static const std::vector<QByteArray> eventTexts = [&service] {
        std::vector<QByteArray> made;
        for (int q = 0; q < queueCount; ++q)
            made.push_back(QJsonDocument(service.queues->event(queueId(q)))
                               .toJson(QJsonDocument::Compact));
        return made;
    }();
    service.exchange.clearRequests();
    service.exchange.clearFeedRecords();
    QCoreApplication::processEvents();
    malloc_trim(0);
    snapshot taken;
    taken.logRecords = int(zov::logger::instance()->records()->count());
    taken.heapWithLogKib = heapInUseKib();
    zov::logger::instance()->records()->clear();
    QCoreApplication::processEvents();
    malloc_trim(0);
    taken.items = programItems();
    taken.objects = liveObjectsByClass();
    taken.connections = connectionsByClass();
    taken.heapWithServiceKib = heapInUseKib();
    service.forgetEvents();
    malloc_trim(0);
    taken.heapKib = heapInUseKib();
    taken.residentKib = residentKib();

    // A tick's work depends on how long the callers have waited (past a queue's service level it
    // also weighs a long-wait notice): both measures run at the same moment of their wait, the
    // first measure's.
    static const QDateTime measuredAt = QDateTime::currentDateTime();
    zov::queueEnvironment &environment = program.managers.queues()->environment();
    const std::function<QDateTime()> clock = environment.now;
    environment.now = [] { return measuredAt; };
    std::vector<double> ticks;
    std::vector<double> references;
    instructionCount tickCount;
    for (int i = 0; i < timedRuns; ++i) {
        const double start = threadCpuMs();
        tickCount.count([&] { program.managers.queues()->updateData(); });
        ticks.push_back(threadCpuMs() - start);
        references.push_back(referenceWorkMs());
    }
    taken.tickInstructions = tickCount.total() / timedRuns;
    taken.tickMs = median(ticks);
    taken.fastestTickMs = *std::min_element(ticks.begin(), ticks.end());
    std::vector<QJsonObject> events;
    for (const QByteArray &text : eventTexts)
        events.push_back(QJsonDocument::fromJson(text).object());
    std::vector<double> times;
    instructionCount eventCount;
    for (int i = 0; i < timedRuns; ++i) {
        const double start = threadCpuMs();
        eventCount.count(
            [&] { emit program.session.feed.queueEvent(events[size_t(i) % events.size()]); });
        times.push_back(threadCpuMs() - start);
        references.push_back(referenceWorkMs());
    }
    taken.eventInstructions = eventCount.total() / timedRuns;
    environment.now = clock;
    taken.referenceMs = median(references);
    taken.eventMs = median(times);
    taken.fastestEventMs = *std::min_element(times.begin(), times.end());
    return taken;
}

int total(const QMap<QString, int> &byClass)
{
    int sum = 0;
    for (const int count : byClass)
        sum += count;
    return sum;
}

// Every class within a few items of the other census (a new log module name, a kept selection).
bool closeTo(const QMap<QString, int> &before, const QMap<QString, int> &now)
{
    QStringList classes = before.keys() + now.keys();
    classes.removeDuplicates();
    return std::all_of(classes.cbegin(), classes.cend(), [&](const QString &name) {
        return std::abs(now.value(name) - before.value(name)) <= 4;
    });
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
    if (qEnvironmentVariable("ZOV_SOAK_INSTRUCTIONS") == u"1"_s && !instructionCount::counting()) {
#ifdef ZOV_SOAK_CALLGRIND
        if (!qEnvironmentVariableIsSet("GLIBC_TUNABLES"))
            qputenv("GLIBC_TUNABLES", "glibc.malloc.tcache_count=0");
        return runUnderCallgrind(argv);
#else
        std::fprintf(stderr, "built without valgrind's headers: no instruction counts\n");
        return 1;
#endif
    }
    // glibc's per-thread caches hold freed blocks that count as in use, some hundred KiB that
    // come and go with the last frees: the run starts again without them, so the heap measured
    // is what the program holds. Setting GLIBC_TUNABLES oneself (or to anything) keeps them.
    if (!qEnvironmentVariableIsSet("GLIBC_TUNABLES")) {
        qputenv("GLIBC_TUNABLES", "glibc.malloc.tcache_count=0");
        execv("/proc/self/exe", argv);
    }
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
    // Both censuses hold the old and the new company for a moment in every reload: their tables
    // get that room before the run, so that the heap measured is the program's.
    constexpr qsizetype censusRoom = 1 << 17;
    zov::itemCensus::start(censusRoom);
    startObjectCensus(censusRoom);
    client program(service);
    // The program's own waits: the test rig's short ones do not fit a company of this size.
    program.session.connections.setLoginTimeout(std::chrono::seconds(60));
    program.session.connections.setRequestTimeout(std::chrono::seconds(30));
    const auto account = zov::test::standInService::passwordUser();
    program.managers.auth()->login(account.username, account.password);
    if (!QTest::qWaitFor(
            [&] { return program.managers.auth()->status() == zov::AuthStatus::Success; }, 60000)) {
        std::fprintf(stderr, "the login did not succeed\n");
        return 1;
    }
    // The whole company is in when every list of it is full; then the program finishes its work.
    const bool loaded = QTest::qWaitFor(
        [&] {
            return program.registry.contactsModel()->master()->count() >= userCount + contactCount &&
                   program.registry.queues()->count() == queueCount &&
                   program.registry.queuesCallers()->count() == queueCount * callersPerQueue &&
                   program.registry.chats()->count() == roomCount &&
                   program.registry.voicemails()->count() > 0;
        },
        120000);
    if (!loaded) {
        std::fprintf(stderr, "the company did not load\n");
        return 1;
    }
    settle(service.exchange, 1000);
    int feedConnections = 0;
    QObject::connect(&service.exchange, &zov::test::standInExchange::feedClientConnected,
                     [&feedConnections] { ++feedConnections; });
    std::printf(
        "company: %d users and contacts, %d queues, %d callers, %d chat rooms, %d "
        "voicemails\n",
        int(program.registry.contactsModel()->master()->count()),
        int(program.registry.queues()->count()), int(program.registry.queuesCallers()->count()),
        int(program.registry.chats()->count()), int(program.registry.voicemails()->count()));
    const snapshot before = measure(program, data);

    int roundsWithOtherItems = 0;
    int unsettled = 0;
    QString firstDifference;
    // What a session adds once (a module's first log line, a selection kept across the reload)
    // shows after the first reconnection; growth shows as a change from one to the next.
    QMap<QString, int> previousItems = before.items;
    int roundsThatChanged = 0;
    QString firstChange;
    QElapsedTimer wall;
    wall.start();
    // ZOV_SOAK_EVENTS=0 leaves out the events, whose data the stand-in (in this process) keeps;
    // ZOV_SOAK_RECONNECTIONS=N makes a shorter (or longer) run.
    const bool withEvents = qEnvironmentVariable("ZOV_SOAK_EVENTS", u"1"_s) != u"0"_s;
    bool countGiven = false;
    const int givenCount = qEnvironmentVariableIntValue("ZOV_SOAK_RECONNECTIONS", &countGiven);
    const int reconnections = countGiven && givenCount >= 0 ? givenCount : defaultReconnections;
    for (int round = 0; round < reconnections; ++round) {
        if (withEvents)
            data.events(round);
        settle(service.exchange, 200);
        const int connectionsBefore = feedConnections;
        service.exchange.dropFeedConnections();
        // The chain reruns once the feed is back. A reload under way holds old and new items at
        // once, or lacks the rows still to be built, so the run waits a while for about the
        // figures of before in every class, then for the program to go quiet.
        const bool back =
            QTest::qWaitFor([&] { return feedConnections > connectionsBefore; }, 60000);
        settle(service.exchange);
        if (!back || !QTest::qWaitFor([&] { return closeTo(before.items, programItems()); }, 30000))
            ++unsettled;
        settle(service.exchange);
        service.exchange.clearRequests();
        service.exchange.clearFeedRecords();
        QCoreApplication::processEvents();
        if ((round + 1) % std::max(1, reconnections / 4) == 0) {
            malloc_trim(0);
            std::printf("after %d reconnections: heap in use %ld KiB (with the log's %d records)\n",
                        round + 1, heapInUseKib(),
                        int(zov::logger::instance()->records()->count()));
        }
        const QMap<QString, int> items = programItems();
        const QString changed = differences(before.items, items);
        if (!changed.isEmpty()) {
            ++roundsWithOtherItems;
            if (firstDifference.isEmpty())
                firstDifference = u"after reconnection %1: %2"_s.arg(round + 1).arg(changed);
        }
        if (round > 0 && items != previousItems) {
            ++roundsThatChanged;
            if (firstChange.isEmpty())
                firstChange = u"reconnection %1: %2"_s.arg(round + 1).arg(
                    differences(previousItems, items));
        }
        previousItems = items;
    }
    const snapshot after = measure(program, data);

    const auto change = [](double from, double to) {
        return from ? 100.0 * (to - from) / from : 0.0;
    };
    std::printf("%d reconnections in %.0f s\n", reconnections, wall.elapsed() / 1000.0);
    if (unsettled > 0)
        std::printf("reconnections whose reload did not end in time: %d\n", unsettled);
    std::printf("live items by class, before -> after:\n");
    QStringList classes = before.items.keys() + after.items.keys();
    classes.removeDuplicates();
    classes.sort();
    for (const QString &name : std::as_const(classes))
        std::printf("  %-28s %7d -> %7d\n", qPrintable(name), before.items.value(name),
                    after.items.value(name));
    const QString objectChanges = differences(before.objects, after.objects);
    std::printf("live QObjects: %d -> %d%s%s\n", total(before.objects), total(after.objects),
                objectChanges.isEmpty() ? "" : "; changed: ", qPrintable(objectChanges));
    const QString connectionChanges = differences(before.connections, after.connections);
    std::printf("connections out of main-thread objects: %d -> %d%s%s\n",
                total(before.connections), total(after.connections),
                connectionChanges.isEmpty() ? "" : "; changed: ", qPrintable(connectionChanges));
    std::printf("reconnections after which the live items differed from before: %d of %d%s%s\n",
                roundsWithOtherItems, reconnections, firstDifference.isEmpty() ? "" : "; first ",
                qPrintable(firstDifference));
    std::printf("reconnections after the first that changed the live items: %d of %d (goal: 0)"
                "%s%s\n",
                roundsThatChanged, std::max(0, reconnections - 1),
                firstChange.isEmpty() ? "" : "; first ", qPrintable(firstChange));
    std::printf("heap in use after a trim, without the log's records and the stand-in's data of "
                "the events: %ld KiB -> %ld KiB (%+.2f %%; goal: +1 %% at most)\n",
                before.heapKib, after.heapKib, change(before.heapKib, after.heapKib));
    std::printf("the stand-in's data of the events (chat messages, web chats, call records the "
                "service keeps, in this process): %ld KiB; heap with it %ld KiB -> %ld KiB "
                "(%+.2f %%)\n",
                after.heapWithServiceKib - after.heapKib, before.heapWithServiceKib,
                after.heapWithServiceKib,
                change(before.heapWithServiceKib, after.heapWithServiceKib));
    std::printf("the log's in-memory records (kept for the log reader, no cap): %d -> %d, "
                "heap with them %ld KiB -> %ld KiB (%+.2f %%)\n",
                before.logRecords, after.logRecords, before.heapWithLogKib, after.heapWithLogKib,
                change(before.heapWithLogKib, after.heapWithLogKib));
    std::printf("resident after a trim: %ld KiB -> %ld KiB (%+.2f %%)\n", before.residentKib,
                after.residentKib, change(before.residentKib, after.residentKib));
    // On a busy machine the times follow the neighbours' load; the times in units of the
    // reference work do not.
    const auto relative = [](double time, double reference) {
        return reference > 0 ? time / reference : 0.0;
    };
    std::printf("reference work (sorting 2,000 names), median: %.3f ms -> %.3f ms\n",
                before.referenceMs, after.referenceMs);
    std::printf("main thread CPU per queue tick, median of %d: %.3f ms -> %.3f ms (%+.1f %%); "
                "fastest %.3f ms -> %.3f ms; in reference units %.2f -> %.2f (%+.1f %%)\n",
                timedRuns, before.tickMs, after.tickMs, change(before.tickMs, after.tickMs),
                before.fastestTickMs, after.fastestTickMs,
                relative(before.tickMs, before.referenceMs),
                relative(after.tickMs, after.referenceMs),
                change(relative(before.tickMs, before.referenceMs),
                       relative(after.tickMs, after.referenceMs)));
    std::printf("main thread CPU per \"Queue\" event, median of %d: %.3f ms -> %.3f ms "
                "(%+.1f %%); fastest %.3f ms -> %.3f ms; in reference units %.2f -> %.2f "
                "(%+.1f %%)\n",
                timedRuns, before.eventMs, after.eventMs, change(before.eventMs, after.eventMs),
                before.fastestEventMs, after.fastestEventMs,
                relative(before.eventMs, before.referenceMs),
                relative(after.eventMs, after.referenceMs),
                change(relative(before.eventMs, before.referenceMs),
                       relative(after.eventMs, after.referenceMs)));
    if (instructionCount::counting()) {
        std::printf("instructions per queue tick (mean of %d, callgrind): %.0f -> %.0f (%+.2f %%)\n",
                    timedRuns, before.tickInstructions, after.tickInstructions,
                    change(before.tickInstructions, after.tickInstructions));
        std::printf("instructions per \"Queue\" event (mean of %d, callgrind): %.0f -> %.0f "
                    "(%+.2f %%)\n",
                    timedRuns, before.eventInstructions, after.eventInstructions,
                    change(before.eventInstructions, after.eventInstructions));
    }
    // ZOV_SOAK_KEEP=1 ends here without freeing anything, so a heap profiler reports what was
    // live after the last reconnection (two runs of different lengths give the growth).
    if (qEnvironmentVariable("ZOV_SOAK_KEEP") == u"1"_s) {
        std::fflush(stdout);
        std::_Exit(0);
    }
    stopObjectCensus();
    zov::itemCensus::stop();
    return 0;
}
