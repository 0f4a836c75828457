// A call centre's look-ups: 50 calls at once, each changing every 200 ms for two simulated
// minutes, with HubSpot and Zendesk switched on against stand-ins on loopback (half the callers
// are known to both, half to neither). Reports the requests each CRM was sent in each minute
// (a found number is asked once; HubSpot asks an unknown one again once per minute, Zendesk
// keeps any answer) and the main thread's time per call change through the integrations
// container (all eight integrations' passes), median and worst.
#include "call.h"
#include "crmstandins.h"
#include "hubspotintegration.h"
#include "integrations.h"
#include "models.h"
#include "phonedevice.h"
#include "restapimanager.h"
#include "settings.h"
#include "user.h"
#include "zendeskintegration.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <vector>

using zov::test::cannedReply;
using zov::test::recordedRequest;

namespace {

// 50 calls with a change every 200 ms for two minutes make 600 steps and 30,000 timed changes.
constexpr int callCount = 50;
constexpr int stepMs = 200;
constexpr int minutes = 2;

struct figures
{
    // Requests counted per simulated minute, with index 0 for the first minute.
    int hubspotRequests[minutes] = {};
    int zendeskRequests[minutes] = {};
    double changeMedianUs = 0;
    double changeWorstUs = 0;
    int changes = 0;
} result;

// The call index padded to six digits: call 7 gives "+46701000007".
QString numberOf(int call)
{
    return QStringLiteral("+46701%1").arg(call, 6, 10, QChar(u'0'));
}

bool known(const QString &number)
{
    return number.right(1).toInt() % 2 == 0;
}

// Runs the event loop for at least ms milliseconds, at most 1 ms per pass, so that queued replies
// get handled. The do-while makes it run at least once, even for 0.
void spin(int ms)
{
    QElapsedTimer timer;
    timer.start();
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    } while (timer.elapsed() < ms);
}

void lookups(benchmark::State &state)
{
    zov::test::standInExchange hub;
    zov::test::standInExchange desk;
    hub.start();
    desk.start();
    zov::test::oauthStandIn hubAuth(hub, QStringLiteral("/oauth/authorize"),
                                    QStringLiteral("/oauth/v1/token"));
    // Answers a HubSpot contact search: no contact for an unknown number, otherwise one contact
    // whose last name is the number searched for.
    hub.setHandler("GET", QStringLiteral("/contacts/v1/search/query"),
                   [](const recordedRequest &request) {
                       const QString q = zov::test::formFields(request.query.toUtf8())
                                             .value(QStringLiteral("q"));
                       if (!known(q))
                           return cannedReply::json(
                               QJsonObject{{"total", 0}, {"contacts", QJsonArray{}}});
                       const auto value = [](const QString &text) {
                           return QJsonObject{{"value", text}};
                       };
                       return cannedReply::json(QJsonObject{
                           {"total", 1},
                           {"contacts",
                            QJsonArray{QJsonObject{
                                {"vid", 1},
                                {"properties", QJsonObject{{"firstname", value("Ann")},
                                                           {"lastname", value(q)},
                                                           {"company", value("Acme")}}}}}}});
                   });
    desk.setHandler("GET", QStringLiteral("/api/v2/search.json"),
                    [](const recordedRequest &request) {
                        // The query value is percent-decoded before the parity check.
                        const QString q = QUrl::fromPercentEncoding(
                            zov::test::formFields(request.query.toUtf8())
                                .value(QStringLiteral("query"))
                                .toUtf8());
                        if (!known(q))
                            return cannedReply::json(
                                QJsonObject{{"count", 0}, {"results", QJsonArray{}}});
                        return cannedReply::json(QJsonObject{
                            {"count", 1},
                            {"results", QJsonArray{QJsonObject{{"id", 7}, {"name", q}}}}});
                    });

    zov::settings store;
    store.init(QStringLiteral("ann"), QStringLiteral("token"), false);
    auto user = store.selectedUserShared();
    zov::restAPIManager rest;
    zov::models registry(rest);
    auto device = QSharedPointer<zov::phoneDevice>::create();
    device->parseFromJSON({{"id", "501"}, {"label", "Phone"}});
    registry.phoneDevices()->append(device);

    zov::integrations container;
    // The integrations read the time through now, which returns seconds from this millisecond
    // counter. The loop adds 200 ms per step, so their clock moves one second every five steps.
    qint64 nowMs = 1'000'000'000;
    container.environment().now = [&nowMs] { return nowMs / 1000; };
    // Opening a browser is made to succeed without doing anything.
    container.environment().openBrowser = [](const QUrl &) { return true; };
    container.start({&rest, &store, &registry, nullptr, nullptr});
    container.hubspotIntegration()->setHosts(hub.apiUrl(), hub.apiUrl(), hub.apiUrl());
    container.zendeskIntegration()->setScheme(QStringLiteral("http"));

    zovPref::zendeskIntegration *zendesk = user->zendeskIntegration();
    zendesk->setEmail(QStringLiteral("ann@example.com"));
    zendesk->setDomain(desk.apiUrl().authority());
    zendesk->setToken(QStringLiteral("token"));
    zovPref::hubspotIntegration *hubspot = user->hubspotIntegration();
    // The casts give both items one type, since the braced list needs a single element type.
    for (zovPref::integrationItem *item :
         {static_cast<zovPref::integrationItem *>(zendesk),
          static_cast<zovPref::integrationItem *>(hubspot)}) {
        item->setTriggerOnAllPhoneDevices(true);
        item->setTriggerOnIncomingCall(true);
        item->setTriggerOnIncomingCallAnswer(true);
        item->setEnabled(true);
    }
    hubAuth.clientId = hubspot->clientId();
    hubAuth.clientSecret = hubspot->clientSecret();
    hubspot->setRefreshToken(hubAuth.refreshToken());
    container.hubspotIntegration()->appAuthorizationSuccess();
    for (int waited = 0; !container.hubspotIntegration()->isAuthorized() && waited < 5000;
         waited += 10)
        spin(10);
    if (!container.hubspotIntegration()->isAuthorized()) {
        state.SkipWithError("HubSpot stand-in did not sign in");
        return;
    }

    // 50 ringing calls, answered after two seconds.
    zov::callEnvironment callEnvironment;
    callEnvironment.registry = &registry;
    const auto snapshot = [&](int call, int legState) {
        // An incoming call whose local leg belongs to account 501, the phone device registered
        // above. The calls start with leg state 5 and are switched to 6 at step 10.
        QJsonObject json{{"direction", "IN"}};
        json.insert(QStringLiteral("local"),
                    QJsonArray{QJsonObject{{"id", QStringLiteral("leg%1").arg(call)},
                                           {"pbx_account_id", "501"},
                                           {"state", legState},
                                           {"answer", 1}}});
        json.insert(QStringLiteral("remote"),
                    QJsonArray{QJsonObject{{"name", "Caller"}, {"number", numberOf(call)}}});
        return json;
    };
    std::vector<QSharedPointer<zov::call>> calls;
    for (int c = 0; c < callCount; ++c) {
        auto one = QSharedPointer<zov::call>::create(&callEnvironment);
        one->setCallGuid(QStringLiteral("call%1").arg(c));
        one->parseFromJSON(snapshot(c, 5));
        one->setAncestor();
        registry.calls()->append(one);
        calls.push_back(one);
    }

    std::vector<double> times;
    // 2 × 60,000 / 200 = 600 steps.
    const int steps = minutes * 60'000 / stepMs;
    for (auto _ : state) {
        int hubBefore = 0;
        int deskBefore = 0;
        for (int step = 0; step < steps; ++step) {
            // Step 10 is 10 × 200 ms = 2 s into the run.
            if (step == 10)
                for (int c = 0; c < callCount; ++c)
                    calls[c]->parseFromJSON(snapshot(c, 6));
            for (const auto &call : calls) {
                QElapsedTimer timer;
                timer.start();
                emit call->dataChanged();
                times.push_back(timer.nsecsElapsed() / 1e3);
            }
            nowMs += stepMs;
            spin(2);
            if ((step + 1) % (60'000 / stepMs) == 0) {
                spin(200);
                const int minute = step / (60'000 / stepMs);
                const int hubNow = int(hub.requests("GET", QStringLiteral("/contacts/v1/search/query")).size());
                const int deskNow = int(desk.requests("GET", QStringLiteral("/api/v2/search.json")).size());
                result.hubspotRequests[minute] = hubNow - hubBefore;
                result.zendeskRequests[minute] = deskNow - deskBefore;
                hubBefore = hubNow;
                deskBefore = deskNow;
            }
        }
    }
    std::sort(times.begin(), times.end());
    result.changes = int(times.size());
    // The element at size / 2 of the sorted times: for 30,000 changes, the 15,001st.
    result.changeMedianUs = times[times.size() / 2];
    result.changeWorstUs = times.back();
    state.counters["change_median_us"] = result.changeMedianUs;
    // Index 1 is the second simulated minute.
    state.counters["hubspot_requests_minute_2"] = result.hubspotRequests[1];
}

} // namespace

BENCHMARK(lookups)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // The settings files of the benchmark's user go to a folder of its own.
    QTemporaryDir home;
    // Set before the application object exists, so the settings of the benchmark's user land in
    // the temporary folder, which is removed when main returns.
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toUtf8());
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toUtf8());
    qputenv("XDG_CACHE_HOME", home.filePath(QStringLiteral("cache")).toUtf8());
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("50 calls changing every 200 ms, HubSpot and Zendesk on, half the callers "
                "unknown:\n");
    for (int m = 0; m < minutes; ++m)
        std::printf("  minute %d: HubSpot %d searches, Zendesk %d searches (goal: at most 50, "
                    "then at most the 25 unknown to HubSpot and none to Zendesk)\n",
                    m + 1, result.hubspotRequests[m], result.zendeskRequests[m]);
    std::printf("  main thread per call change (8 integrations): median %.1f us, worst %.1f us "
                "over %d changes (goal: median < 50 us)\n",
                result.changeMedianUs, result.changeWorstUs, result.changes);
    return 0;
}
