#pragma once

#include "managerrig.h"
#include "standinmailbox.h"
#include "websocket.h"

#include <QCoreApplication>
#include <QNetworkReply>
#include <QStringList>
#include <QTest>
#include <chrono>

namespace zov::test {

// The stand-in with the mailbox, SMS and templates, and the event feed connected to it.
struct mailboxRig
{
    mailboxRig()
    {
        using namespace std::chrono_literals;
        mailbox.setConfirmDelay(50ms);
        feed.setFeedUrl(rig.exchange.feedUrl());
        feed.setReconnectInterval(50ms);
        feed.setAccessToken(QStringLiteral("access-test"));
        feed.initialize();
        feed.initConnection();
        QObject::connect(&rig.rest, &QNetworkAccessManager::finished, &rig.rest,
                         [this](QNetworkReply *reply) { answered << reply->url().path(); });
    }
    ~mailboxRig() { feed.closeConnection(); }

    bool connected() { return QTest::qWaitFor([this] { return feed.connected(); }, 5000); }

    // Waits until a request to `path` has been answered and its handler has run.
    bool answeredOnce(const QString &path)
    {
        const bool done = QTest::qWaitFor([&] { return answered.contains(path); }, 5000);
        // The handlers run from the event loop after the reply's signal.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        return done;
    }

    QList<recordedRequest> requests(const QByteArray &method, const QString &path) const
    {
        return rig.exchange.requests(method, path);
    }

    managerRig rig;
    standInMailbox mailbox{rig.exchange};
    websocket feed;
    QStringList answered;
};

} // namespace zov::test
