#pragma once

#include "call.h"
#include "callfakes.h"
#include "calls.h"
#include "logger.h"
#include "logrecord.h"
#include "managerrig.h"
#include "models.h"
#include "serverrequest.h"
#include "settings.h"
#include "sip.h"
#include "standincalls.h"
#include "websocket.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QLibrary>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace zov::test {

/*
 * The calls manager with a softphone, against the stand-in exchange: the softphone front runs
 * the recording engine that sits beside the test program, and the stand-in serves the calls and
 * their control requests. The user's devices are the desk phone 501 and the softphone 601.
 */
struct softphoneRig
{
    static constexpr const char *softphoneId = "601";
    static constexpr const char *deskId = "501";

    managerRig rig;
    fakeNotifier desktop;
    standInCalls script{rig.exchange};
    websocket feed;
    settings store;
    models registry{rig.rest};
    sip softphone;
    calls manager{rig.rest, registry, feed, store, desktop};

    ~softphoneRig() { stop(); }

    // Ends the feed and the softphone's thread, which ends with the application's quit; a test
    // calls it in cleanupTestCase, while the test log still takes messages.
    void stop()
    {
        if (stopped)
            return;
        stopped = true;
        manager.setSoftphone(nullptr);
        feed.closeConnection();
        QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
        QCoreApplication::exec();
    }
    bool stopped = false;

    // Connects the feed, starts the softphone and hands it to the manager.
    bool start()
    {
        store.init(QStringLiteral("ann"), QStringLiteral("token"), false);
        rig.exchange.setReply(
            "GET", QStringLiteral("/user/accounts"),
            cannedReply::json(QJsonArray{
                QJsonObject{{"id", deskId}, {"device_type", "SIP"}, {"label", "Desk phone"}},
                QJsonObject{{"id", softphoneId}, {"device_type", "SIP"}, {"label", "Softphone"}}}));
        feed.setFeedUrl(rig.exchange.feedUrl());
        feed.setReconnectInterval(std::chrono::milliseconds(50));
        feed.setAccessToken(QStringLiteral("access-test"));
        feed.initialize();
        feed.initConnection();
        QSignalSpy initialized(&softphone, &sip::initialized);
        softphone.init(QStringLiteral("Brasmoor"), QStringLiteral("2.2.2"), QStringLiteral("test"),
                       QStringLiteral("test"));
        // The SIP library takes seconds to start on a loaded machine (over 5 s with a dozen test
        // programs starting at once on six cores).
        constexpr int startWaitMs = 20000;
        if (!initialized.wait(startWaitMs))
            return false;
        manager.setSoftphone(&softphone);
        return QTest::qWaitFor([this] { return feed.connected(); }, startWaitMs);
    }

    // The engine requests since the last look, once every request sent before has arrived.
    // Which call the softphone hears (activateCall) follows the selection and the holding: it is
    // left out unless asked for. When they do not all arrive, a last line says so, so that the
    // caller's comparison fails rather than pass on what came in time.
    QStringList engineRequests(bool withActivation = false)
    {
        const QString marker = QStringLiteral("hangup -999");
        softphone.hangup(-999);
        QStringList lines;
        QLibrary engine(QCoreApplication::applicationDirPath() +
                        QStringLiteral("/../" ENGINE_FOLDER "/libzov_sip_engine.so"));
        auto take = reinterpret_cast<void (*)(QStringList *)>(engine.resolve("zovFakeSipTake"));
        if (!take)
            return {QStringLiteral("no engine")};
        const bool complete = QTest::qWaitFor(
            [&] {
                QStringList more;
                take(&more);
                lines += more;
                return lines.contains(marker);
            },
            5000);
        lines.removeAll(marker);
        if (!withActivation)
            lines.removeIf([](const QString &line) { return line.startsWith(u"activateCall"); });
        if (!complete)
            lines << QStringLiteral("(timed out: the engine did not get every request)");
        return lines;
    }

    // The requests "METHOD path body" other than GET that reached the stand-in since the last
    // look, sorted (requests sent one after the other may arrive on different connections in
    // any order), once a request sent after them and at least `atLeast` of them have arrived.
    // When they have not in time, a last line says so, so that a comparison with fewer requests
    // (or none) fails.
    QStringList restRequests(int atLeast = 0)
    {
        serverRequest::get(rig.rest, &registry, QStringLiteral("/barrier"));
        QStringList lines;
        const bool complete = QTest::qWaitFor(
            [&] {
                lines.clear();
                bool barrier = false;
                for (const auto &request : rig.exchange.requests()) {
                    if (request.path == u"/barrier")
                        barrier = true;
                    else if (request.method != "GET")
                        lines << QString::fromLatin1(request.method) + u' ' +
                                     request.encodedPath +
                                     (request.body.isEmpty()
                                          ? QString()
                                          : u' ' + QString::fromLatin1(request.body));
                }
                return barrier && lines.size() >= atLeast;
            },
            5000);
        rig.exchange.clearRequests();
        lines.sort();
        if (!complete)
            lines << QStringLiteral("(timed out: the requests sent before did not all arrive)");
        return lines;
    }

    QSharedPointer<call> listed(const QString &guid)
    {
        return registry.calls()->find(guid).objectCast<call>();
    }

    // Empties the stand-in's calls and the list.
    bool clearCalls()
    {
        script.setCalls({});
        script.push();
        return QTest::qWaitFor([this] { return registry.calls()->count() == 0; }, 5000);
    }

    static int logged(const QString &description)
    {
        int count = 0;
        for (const auto &item : logger::instance()->records()->items()) {
            const auto record = item.objectCast<logRecord>();
            if (record && record->description() == description)
                ++count;
        }
        return count;
    }
};

} // namespace zov::test
