#pragma once

#include "contact.h"
#include "contactsmodel.h"
#include "managerrig.h"
#include "models.h"
#include "queuefakes.h"
#include "settings.h"
#include "standinqueues.h"
#include "user.h"
#include "websocket.h"

#include <QTest>
#include <QUrlQuery>
#include <chrono>
#include <utility>

namespace zov::test {

// What the queue managers' tests stand on: the stand-in exchange with its queues, the feed
// connected to it, the settings with a user, and a desktop that records its notices. A test
// class derives from it beside QObject and calls startFixture() and stopFixture() from its
// initTestCase() and cleanupTestCase().
class queueFixture
{
protected:
    void startFixture()
    {
        using namespace std::chrono_literals;
        QVERIFY(m_rig.started);
        m_feed.setFeedUrl(m_rig.exchange.feedUrl());
        m_feed.setReconnectInterval(50ms);
        m_feed.setAccessToken(QStringLiteral("access-test"));
        m_feed.initialize();
        m_feed.initConnection();
        QTRY_VERIFY(m_feed.connected());
        m_store.setSelectedUserShared(QSharedPointer<zovPref::user>::create());
    }

    void stopFixture() { m_feed.closeConnection(); }

    // The company's users in the registry: Anna (101), who is the own user, and Jonas (102).
    static void addCompanyUsers(zov::models &registry)
    {
        for (const auto &[id, name] : {std::pair{"101", "Anna"}, std::pair{"102", "Jonas"}}) {
            auto user = QSharedPointer<zov::contact>::create();
            user->setId(QString::fromLatin1(id) + QStringLiteral("_user"));
            user->parseFromJSON({{"id", id}, {"name", name}});
            registry.contactsModel()->master()->append(user);
        }
        registry.setOwnUser(QStringLiteral("101_user"));
    }

    // One value of a recorded request's query, decoded.
    static QString queryOf(const recordedRequest &request, const QString &key)
    {
        return QUrlQuery(request.query).queryItemValue(key, QUrl::FullyDecoded);
    }

    managerRig m_rig;
    standInQueues m_queuesStandIn{m_rig.exchange, {}};
    queueNotifier m_desktop;
    zov::websocket m_feed;
    zov::settings m_store;
};

} // namespace zov::test
