// The chats under load: a room of 20,000 messages paged in from the stand-in exchange (the time
// of each page of 50, request to rows); messages arriving one after another in the open room
// (the main thread's time per message, median and worst); and drawing a page of 50 messages with
// links and emoticons in the chat view's message list.
#include "chat.h"
#include "chatmessage.h"
#include "chats.h"
#include "contact.h"
#include "items/registercomponents.h"
#include "models.h"
#include "qmlbench.h"
#include "quietdesktop.h"
#include "restapimanager.h"
#include "settings.h"
#include "standinchats.h"
#include "standinexchange.h"
#include "user.h"
#include "utility.h"
#include "websocket.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>
#include <vector>

#include <QtQml/qqmlextensionplugin.h>
// Imports the statically linked QML plugin StylesPlugin, so the engine in drawAPage can find the
// module it registers.
Q_IMPORT_QML_PLUGIN(StylesPlugin)

namespace {

// Milliseconds over one benchmark's timings; total is the sum, used for the whole paging time.
struct spread
{
    double median = 0;
    double worst = 0;
    double total = 0;
};
// Filled by the benchmarks and printed by main; a benchmark that does not run leaves zeros.
spread paging;
spread arrivals;
spread drawing;

// Takes the vector by value because it sorts it. An empty vector gives all zeros; the median is
// the upper middle, for example index 200 of 400 values.
spread of(std::vector<double> values)
{
    spread out;
    if (values.empty())
        return out;
    for (double v : values)
        out.total += v;
    std::sort(values.begin(), values.end());
    out.median = values[values.size() / 2];
    out.worst = values.back();
    return out;
}

// The company: the own user 101 and two colleagues, in a registry with the chats manager.
struct company
{
    zov::restAPIManager rest;
    // Made from rest, which is declared before it and so is constructed first.
    zov::models registry{rest};
    zov::websocket feed;
    zov::settings store;
    zov::bench::quietDesktop desktop{true};
    // Held by pointer so the manager is made only in the constructor body, after the selected
    // user, the contacts, the own user and the access token are set.
    std::unique_ptr<zov::chats> manager;

    company()
    {
        // The selected user's preferences exist before the chats manager is made.
        store.setSelectedUserShared(QSharedPointer<zovPref::user>::create());
        for (const char *id : {"101", "102", "103"}) {
            auto person = QSharedPointer<zov::contact>::create();
            // Ids carry the "_user" suffix: "101" becomes "101_user", the id passed to setOwnUser
            // below.
            person->parseFromJSON({{"id", QString::fromLatin1(id) + QStringLiteral("_user")},
                                   {"name", "User"},
                                   {"surname", id}});
            registry.contactsModel()->master()->append(person);
        }
        registry.setOwnUser(QStringLiteral("101_user"));
        rest.setAccessToken(QStringLiteral("bench"));
        manager = std::make_unique<zov::chats>(rest, registry, feed, store, desktop);
    }
};

QString text(int i)
{
    return QStringLiteral(
               "Message %1 :) see https://example.org/page/%1 and ;-) \"quoted\" <b>x</b>")
        .arg(i);
}

void pageIn20000(benchmark::State &state)
{
    zov::test::standInExchange exchange;
    zov::test::standInChats chats(exchange);
    chats.addRoom(QStringLiteral("big"), QStringLiteral("Big room"),
                  {QStringLiteral("101"), QStringLiteral("102")});
    chats.fillRoom(QStringLiteral("big"), 20000, QDateTime::currentDateTimeUtc(), 5);
    if (!exchange.start())
        qFatal("no stand-in");
    company office;
    office.rest.setApiUrl(exchange.apiUrl());
    // Pages of plain texts; no link is fetched.
    office.manager->previews()->setLimits({1, std::chrono::milliseconds(1), 0});
    office.manager->init();
    // Waits up to 5 s for the one room to appear; no room aborts the run.
    if (!QTest::qWaitFor([&] { return office.registry.chats()->count() == 1; }, 5000))
        qFatal("no rooms");
    const auto room = office.registry.chats()->at(0).objectCast<zov::chat>();
    std::vector<double> times;
    for (auto _ : state) {
        // Pages until all 20,000 rows are in; if each page brings 50, that is 400 timings.
        while (room->messages()->count() < 20000) {
            // The row count before the request lets the wait end as soon as the page's rows
            // arrive. A page that brings nothing aborts after 5 s instead of looping forever.
            const int before = room->messages()->count();
            QElapsedTimer timer;
            timer.start();
            room->requestNextRows();
            if (!QTest::qWaitFor([&] { return room->messages()->count() > before; }, 5000))
                qFatal("a page did not come");
            // Covers the request, the loopback answer and the insertion of the rows.
            times.push_back(timer.nsecsElapsed() / 1e6);
        }
    }
    paging = of(times);
    state.counters["pages"] = double(times.size());
}

void arrivalsInTheOpenRoom(benchmark::State &state)
{
    company office;
    // Port 9 on loopback: a request the manager starts here gets no answer to wait for.
    office.rest.setApiUrl(QUrl(QStringLiteral("http://127.0.0.1:9")));
    auto room = QSharedPointer<zov::chat>::create();
    room->parseFromJSON({{"id", "open"},
                         {"name", "Open room"},
                         {"users", QJsonArray{QJsonObject{{"pbx_user_id", "101"}},
                                              QJsonObject{{"pbx_user_id", "102"}}}}});
    // The room is added, selected and its module made visible, so each message arrives in the room
    // on screen.
    office.registry.chats()->update(QList<zov::list::itemPtr>{room});
    office.registry.setSelectedChat(room);
    office.manager->setIsModuleVisible(true);
    // The links point at a closed port: each fetch is started and fails without waiting.
    std::vector<QJsonObject> events;
    // 2,000 messages: even ones from 101 (the own user), odd ones from 102.
    for (int i = 0; i < 2000; ++i)
        events.push_back({{"id", QString::number(i)},
                          {"pbx_chat_room_id", "open"},
                          {"pbx_user_id", i % 2 ? "102" : "101"},
                          {"message", text(i).replace(QStringLiteral("https://example.org"),
                                                      QStringLiteral("http://127.0.0.1:9"))},
                          {"created", QDateTime::currentDateTimeUtc().toString(Qt::ISODate)}});
    std::vector<double> times;
    for (auto _ : state) {
        for (const QJsonObject &event : events) {
            QElapsedTimer timer;
            timer.start();
            // Times only what runs inside the emit; work the handlers queue for later runs in
            // processEvents below and is not counted.
            emit office.feed.chatMessageCreateEvent(event);
            times.push_back(timer.nsecsElapsed() / 1e6);
            // What else the event loop does between two messages 20 ms apart.
            QCoreApplication::processEvents();
        }
    }
    arrivals = of(times);
}

void drawAPage(benchmark::State &state)
{
    company office;
    auto room = QSharedPointer<zov::chat>::create();
    // A room with no users, used only as the home of the page being drawn.
    room->parseFromJSON({{"id", "drawn"}, {"name", "Drawn"}});
    office.registry.chats()->update(QList<zov::list::itemPtr>{room});
    QList<zov::list::itemPtr> page;
    // 50 messages, each 200 s older than the one before, with 101 writing every third (i = 0, 3,
    // 6, …).
    for (int i = 0; i < 50; ++i) {
        auto message = QSharedPointer<zov::chatMessage>::create();
        message->parseFromJSON(
            {{"id", QString::number(i)},
             {"pbx_chat_room_id", "drawn"},
             {"pbx_user_id", i % 3 ? "102" : "101"},
             {"message", text(i)},
             {"created", QDateTime::currentDateTime().addSecs(-i * 200).toString(Qt::ISODate)}});
        page.append(message);
    }
    // Links each message to the next, older one; the last has no previous message.
    for (int i = 0; i + 1 < page.size(); ++i)
        page[i].objectCast<zov::chatMessage>()->setPrevMessage(
            page[i + 1].objectCast<zov::chatMessage>());
    // The whole page goes in at row 0 in one insertion.
    room->messages()->insert(0, page);

    QQmlEngine engine;
    // Types and components are registered before the component below is created.
    zov::utility::registerQmlTypes();
    zov::registerComponents();
    qmlBench::prepareEngine(engine);
    // All three font names get the style "Regular".
    for (const char *name : {"fontRegular", "fontMedium", "fontBold"})
        qmlBench::addFont(engine, QString::fromLatin1(name), "Regular");
    // A tall window with a bottom-to-top list, whose delegates are the chat's own MessageDelegate.
    // The alias lets the code reach the ListView, and owner is the delegate's own user.
    std::unique_ptr<QObject> root(qmlBench::create(
        engine,
        "import QtQuick\nimport ui.ModuleSpecificComponents.Chats as Chats\n"
        "Window { width: 800; height: 3000; visible: true\n"
        "  property var owner: null\n"
        "  property alias list: list\n"
        "  ListView { id: list; anchors.fill: parent; spacing: 8\n"
        "    verticalLayoutDirection: ListView.BottomToTop\n"
        "    delegate: Chats.MessageDelegate { listWidth: list.width; ownUser: owner } } }"));
    auto *window = qobject_cast<QQuickWindow *>(root.get());
    // The delegates compare authors with the registry's own user.
    root->setProperty("owner", QVariant::fromValue<QObject *>(office.registry.qmlOwnUser()));
    auto *list = root->property("list").value<QQuickItem *>();
    if (!QTest::qWaitForWindowExposed(window))
        qFatal("no window");
    std::vector<double> times;
    for (auto _ : state) {
        for (int run = 0; run < 10; ++run) {
            // Clearing the model and running the event loop drops the previous run's delegates, so
            // each timed run builds them afresh.
            list->setProperty("model", QVariant());
            QCoreApplication::processEvents();
            QElapsedTimer timer;
            timer.start();
            list->setProperty("model", QVariant::fromValue<QObject *>(room->messages()));
            // Forces the list to lay out now; grabWindow then renders a frame. The time so covers
            // the model, the delegates, the layout and the drawing.
            QMetaObject::invokeMethod(list, "forceLayout");
            window->grabWindow();
            times.push_back(timer.nsecsElapsed() / 1e6);
            // The list must report all 50 rows, or the timing measured something else.
            if (list->property("count").toInt() != 50)
                qFatal("the page did not show");
        }
    }
    drawing = of(times);
}

} // namespace

// Each benchmark runs once; its loops set how many timings it gathers.
BENCHMARK(pageIn20000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(arrivalsInTheOpenRoom)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(drawAPage)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Total paging time, then the page median and worst.
    std::printf("20,000 messages paged in: %.0f ms in all; a page of 50 median %.2f ms, worst "
                "%.2f ms (request to rows, loopback)\n",
                paging.total, paging.median, paging.worst);
    std::printf("2,000 messages arriving in the open room: main thread per message median "
                "%.3f ms, worst %.3f ms\n",
                arrivals.median, arrivals.worst);
    std::printf("a page of 50 messages with links and emoticons drawn: median %.1f ms, worst "
                "%.1f ms\n",
                drawing.median, drawing.worst);
    return 0;
}
