// Costs of the core model: syncing a list with a server reply, filtering and sorting a proxy,
// the typed JSON readers over a large reply, and logger records written to file.

#include "list.h"
#include "listproxy.h"
#include "logger.h"
#include "utility.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using zov::list;
using zov::utility;

namespace {

// An item as managers read them: a few typed fields from a server object.
class contactItem : public zov::listItem
{
public:
    QString displayText() const override { return m_name; }
    // Reads the four fields through utility's typed readers and always reports success.
    bool parseFromJSON(const QJsonObject &json) override
    {
        setId(utility::parseString(json.value("id")));
        m_name = utility::parseString(json.value("name"));
        m_extension = utility::parseInt(json.value("extension"));
        m_online = utility::parseBool(json.value("online"));
        return true;
    }
    // Expects other to be a contactItem. It copies all fields but emits dataChanged only when one
    // differs, so unchanged rows stay silent.
    bool update(const QSharedPointer<zov::listItem> &other) override
    {
        const auto newer = other.staticCast<contactItem>();
        const bool changed = m_name != newer->m_name || m_extension != newer->m_extension ||
                             m_online != newer->m_online;
        m_name = newer->m_name;
        m_extension = newer->m_extension;
        m_online = newer->m_online;
        if (changed)
            emit dataChanged();
        return true;
    }

private:
    QString m_name;
    int m_extension = -1;
    bool m_online = false;
};

// Online when (id + version) % 3 == 0: id 5 in version 1 gives 6 % 3 = 0, so online.
QJsonObject contactObject(int id, int version)
{
    return {{"id", id},
            {"name", QString("Contact %1 v%2").arg(id).arg(version)},
            {"extension", 1000 + id},
            {"online", (id + version) % 3 == 0}};
}

// A reply of n contacts starting at `first`; names differ between versions for one in four.
QJsonArray contactsReply(int first, int n, int version)
{
    QJsonArray reply;
    for (int id = first; id < first + n; ++id)
        reply.append(contactObject(id, id % 4 == 0 ? version : 0));
    return reply;
}

// Marks every item deprecated and clears the mark of each id found again (updated in place). New
// ids are appended, and what is still marked at the end is removed.
void syncList(list &model, const QJsonArray &reply)
{
    model.deprecateAll();
    for (const QJsonValue &value : reply) {
        auto fresh = QSharedPointer<contactItem>::create();
        fresh->parseFromJSON(value.toObject());
        // Matches by id, so an item keeps its row and object across syncs.
        if (const list::itemPtr existing = model.find(fresh->id())) {
            existing->update(fresh);
            existing->setDeprecated(false);
        } else {
            model.append(fresh);
        }
    }
    model.removeDeprecated();
}

// Alternates between two replies: each drops 5 % of the items, adds 5 % and renames a quarter.
void BM_SyncList(benchmark::State &state)
{
    const int n = int(state.range(0));
    // 5 % of n: with n = 1,000 the replies hold ids 0..999 and 50..1049, so each switch drops 50
    // items and adds 50.
    const int shift = n / 20;
    const QJsonArray replies[2] = {contactsReply(0, n, 1), contactsReply(shift, n, 2)};
    list model;
    // The first sync fills the list outside the timing; each timed sync is then a change, not a
    // first load.
    syncList(model, replies[0]);
    int next = 1;
    for (auto _ : state) {
        syncList(model, replies[next]);
        next = 1 - next;
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_SyncList)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_ProxyFilterAndSort(benchmark::State &state)
{
    const int n = int(state.range(0));
    list model;
    syncList(model, contactsReply(0, n, 1));
    zov::listProxy proxy;
    proxy.setSourceModel(&model);
    int round = 0;
    for (auto _ : state) {
        // Cycles through the digits 0 to 9, so each iteration filters on a different one.
        const QString digit = QString::number(round++ % 10);
        proxy.setFilterFunction(
            [&model, digit](int row) { return model.at(row)->displayText().contains(digit); });
        // Orders rows by display text in descending order.
        proxy.setLessThanFunction([&model](QModelIndex l, QModelIndex r) {
            return model.at(l.row())->displayText() > model.at(r.row())->displayText();
        });
        // Reads the row count once both functions are set; DoNotOptimize keeps the read.
        benchmark::DoNotOptimize(proxy.rowCount());
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_ProxyFilterAndSort)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_TypedReaders(benchmark::State &state)
{
    QJsonArray reply;
    for (int i = 0; i < 5000; ++i) {
        // Values of varied JSON types: a number id read as a string, a string extension read as an
        // int, the text "false" read as a bool, and a null "absent" read with the default "x".
        reply.append(QJsonObject{{"id", i},
                                 {"name", QString("Caf%C3%A9 %1").arg(i)},
                                 {"note", "50% off"},
                                 {"extension", QString::number(1000 + i)},
                                 {"online", i % 2 == 0},
                                 {"muted", "false"},
                                 {"level", 0.5 * i},
                                 {"created", "2026-01-31T10:20:30"},
                                 {"absent", QJsonValue()}});
    }
    for (auto _ : state) {
        for (const QJsonValue &value : reply) {
            const QJsonObject object = value.toObject();
            benchmark::DoNotOptimize(utility::parseString(object.value("id")));
            benchmark::DoNotOptimize(utility::parseString(object.value("name")));
            benchmark::DoNotOptimize(utility::parseString(object.value("note")));
            benchmark::DoNotOptimize(utility::parseInt(object.value("extension")));
            benchmark::DoNotOptimize(utility::parseBool(object.value("online")));
            benchmark::DoNotOptimize(utility::parseBool(object.value("muted")));
            benchmark::DoNotOptimize(utility::parseDouble(object.value("level")));
            benchmark::DoNotOptimize(utility::parseDateTime(object.value("created")));
            benchmark::DoNotOptimize(utility::parseStringOrDefault(object, "absent", "x"));
        }
    }
    state.SetItemsProcessed(state.iterations() * reply.size());
}
BENCHMARK(BM_TypedReaders)->Unit(benchmark::kMillisecond);

// Records per second into today's file, pruning included; the in-memory list grows as it would
// in a running program.
void BM_LoggerRecords(benchmark::State &state)
{
    zov::logger log;
    // A 120-character payload for each record.
    const QString data(120, 'x');
    int i = 0;
    for (auto _ : state)
        log.info("N3zov5callsE", QStringLiteral("call %1 changed").arg(i++), data);
    state.SetItemsProcessed(state.iterations());
}
// Two run lengths, so the cost per record can be compared as the logger's in-memory list grows.
BENCHMARK(BM_LoggerRecords)->Iterations(2000);
BENCHMARK(BM_LoggerRecords)->Iterations(20000);

} // namespace

int main(int argc, char **argv)
{
    // The logger writes into the XDG folders: keep it away from the user's own.
    QTemporaryDir home;
    // Set before the application object is made, and pointing into a temporary folder that is
    // removed when main returns.
    qputenv("XDG_DATA_HOME", home.filePath("data").toUtf8());
    qputenv("XDG_CACHE_HOME", home.filePath("cache").toUtf8());
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
