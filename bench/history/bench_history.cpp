// A long call history: 10,000 records on the stand-in exchange, which runs in a thread of its
// own so that only the client's work lands on the main thread. The list is paged in to the end,
// then the kind filter and the search text change in turn. Reports the main thread's CPU time
// per page (median and worst, and the medians of the first and last 20 pages, which show whether
// a page costs more as the list grows) and per filter or search change up to its first page.
#include "callhistory.h"
#include "history.h"
#include "list.h"
#include "models.h"
#include "permissions.h"
#include "quietdesktop.h"
#include "restapimanager.h"
#include "settings.h"
#include "standinexchange.h"
#include "standinhistory.h"
#include "websocket.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QJsonArray>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <ctime>
#include <memory>
#include <vector>

namespace {

constexpr int recordCount = 10000;

double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double worst(const std::vector<double> &values)
{
    return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

// The stand-in and its history, made, filled and destroyed in their own thread.
class serviceThread
{
public:
    serviceThread()
    {
        // Work queued on the anchor runs in the service thread.
        m_anchor.moveToThread(&m_thread);
        m_thread.start();
        QMetaObject::invokeMethod(
            &m_anchor,
            [this] {
                m_exchange = std::make_unique<zov::test::standInExchange>();
                // The company's routes first: the history's own replace its canned pages.
                m_started = m_exchange->loadCompany(QStringLiteral(ZOV_STANDIN_DATA_DIR) +
                                                    QStringLiteral("/program-company.json")) &&
                            m_exchange->start();
                m_history = std::make_unique<zov::test::standInHistory>(*m_exchange);
                m_history->fill(recordCount, QDateTime::currentDateTimeUtc());
                // Every seventh call is between two colleagues, so each kind filter has rows.
                QJsonArray records = m_history->records();
                for (int n = 0; n < records.size(); n += 7) {
                    QJsonObject record = records.at(n).toObject();
                    record.insert(QStringLiteral("src_pbx_user_id"), QStringLiteral("12"));
                    record.insert(QStringLiteral("dst_pbx_user_id"), QStringLiteral("14"));
                    records.replace(n, record);
                }
                m_history->setRecords(records);
                m_apiUrl = m_exchange->apiUrl();
            },
            Qt::BlockingQueuedConnection);
    }
    ~serviceThread()
    {
        QMetaObject::invokeMethod(
            &m_anchor,
            [this] {
                m_history.reset();
                m_exchange.reset();
            },
            Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }
    bool started() const { return m_started; }
    QUrl apiUrl() const { return m_apiUrl; }

private:
    QThread m_thread;
    QObject m_anchor;
    std::unique_ptr<zov::test::standInExchange> m_exchange;
    std::unique_ptr<zov::test::standInHistory> m_history;
    bool m_started = false;
    QUrl m_apiUrl;
};

// Runs the event loop until `done` holds (or 10 s pass) and returns the main thread's CPU time
// meanwhile: waiting on the socket costs none, and the check every millisecond next to nothing.
template <typename Start, typename Done>
double timed(Start start, Done done)
{
    const double before = threadCpuMs();
    start();
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    poll.start(1);
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    return threadCpuMs() - before;
}

struct figures
{
    std::vector<double> pages;
    std::vector<double> changes;
    int rows = 0;
} results;

void longHistory(benchmark::State &state)
{
    zov::restAPIManager rest;
    zov::models registry{rest};
    zov::websocket feed;
    zov::settings store;
    zov::permissions rights{rest};
    zov::bench::quietDesktop desktop{true};
    store.init(QStringLiteral("ann"), QStringLiteral("token"), false);

    for (auto _ : state) {
        serviceThread service;
        if (!service.started()) {
            state.SkipWithError("the stand-in exchange did not start");
            return;
        }
        rest.setApiUrl(service.apiUrl());
        rest.setAccessToken(QStringLiteral("access-test"));
        zov::list &rows = *registry.callHistory();
        rows.clear();
        zov::history manager(rest, registry, feed, store, desktop, rights);
        manager.setReloadDelay(std::chrono::milliseconds(0));

        const auto idle = [&] { return !manager.requestInProgress(); };
        results.pages.push_back(
            timed([&] { manager.init(); }, [&] { return rows.count() > 0 && idle(); }));
        while (rows.count() < manager.allRowsCount()) {
            const int before = rows.count();
            results.pages.push_back(timed([&] { manager.requestNextRows(); },
                                          [&] { return rows.count() > before && idle(); }));
        }
        results.rows = rows.count();

        const QStringList kinds{QStringLiteral("incoming"), QStringLiteral("missed"),
                                QStringLiteral("outgoing"), QStringLiteral("internal"),
                                QStringLiteral("all")};
        const QStringList searches{QStringLiteral("+4670"), QStringLiteral("+46701001"),
                                   QStringLiteral("Caller 12"), QString()};
        const auto changed = [&](auto change) {
            rows.clear();
            results.changes.push_back(timed(change, [&] { return idle() && rows.count() > 0; }));
        };
        for (int round = 0; round < 4; ++round) {
            for (const auto &kind : kinds)
                changed([&] { manager.setShowType(kind); });
            for (const auto &text : searches)
                changed([&] { manager.setSearchText(text); });
        }
    }
    state.counters["page_median_ms"] = median(results.pages);
    state.counters["change_median_ms"] = median(results.changes);
}

} // namespace

BENCHMARK(longHistory)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const auto &pages = results.pages;
    const std::vector<double> first(pages.begin(), pages.begin() + std::min<size_t>(20, pages.size()));
    const std::vector<double> last(pages.end() - std::min<size_t>(20, pages.size()), pages.end());
    std::printf("%d records paged in as %zu pages of 50: main-thread CPU per page median %.2f ms, "
                "worst %.2f ms (first 20 pages %.2f ms, last 20 %.2f ms)\n",
                results.rows, pages.size(), median(pages), worst(pages), median(first),
                median(last));
    std::printf("filter or search change to its first page: median %.2f ms, worst %.2f ms over "
                "%zu changes\n",
                median(results.changes), worst(results.changes), results.changes.size());
    return 0;
}
