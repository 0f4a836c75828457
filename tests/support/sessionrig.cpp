#include "sessionrig.h"

#include <QFile>
#include <QJsonArray>
#include <QTest>

namespace zov::test {

using namespace std::chrono_literals;

standInAccount standInService::passwordUser()
{
    // May read the company's sound files, which the session's last managers load.
    const QJsonObject soundFiles{{u"namespace"_qs, u"user"_qs},
                                 {u"type"_qs, u"pbx_soundfile"_qs},
                                 {u"permission"_qs, 15}};
    return {u"anna berg&co@demo.example"_qs, u"p&ss=word%"_qs, {}, {}, u"101"_qs,
            QJsonObject{{u"general"_qs, QJsonArray{soundFiles}}}};
}

standInAccount standInService::tfaUser()
{
    return {u"jonas.lind@demo.example"_qs, u"second-password"_qs, u"12&3=4"_qs, {}, u"102"_qs, {}};
}

standInAccount standInService::ssoUser()
{
    return {u"maja holm@demo.example"_qs, {}, {}, u"maja holm@demo.example"_qs, u"103"_qs, {}};
}

standInService::standInService()
{
    login.addAccount(passwordUser());
    login.addAccount(tfaUser());
    login.addAccount(ssoUser());
    // started reflects only whether the exchange began listening; the accounts are added
    // beforehand regardless.
    started = exchange.start();
}

sessionClient::sessionClient(const standInService &service)
{
    rest.setApiUrl(service.exchange.apiUrl());
    feed.setFeedUrl(service.exchange.feedUrl());
    feed.setReconnectInterval(50ms);
    feed.initialize();
    sso.setPollInterval(20ms);
    // Returning true tells the sign-on side the browser opened, although nothing is opened; the
    // page is only recorded.
    sso.setBrowserFunction([this](const QUrl &page) {
        openedPages << page;
        return true;
    });
    connections.setRequestTimeout(2s);
    connections.setRetryDelay(50ms);
    connections.setLoginTimeout(3s);
    // Initialized last, once every wired object has its addresses and intervals set.
    connections.init(rest, feed, store, sso);
}

sessionClient::~sessionClient()
{
    // The feed is closed explicitly so the client's connection ends with the client.
    feed.closeConnection();
}

void sessionClient::removeSettings()
{
    QFile::remove(zov::settings::localPath());
    QFile::remove(zov::settings::sharedPath());
}

bool sessionClient::logIn(const standInAccount &account)
{
    session.login(account.username, account.password);
    // The password login is asynchronous; its result shows up only as a status change.
    return waitForStatus(AuthStatus::Success);
}

bool sessionClient::waitForStatus(AuthStatus::Enum status, int timeoutMs)
{
    return QTest::qWaitFor([&] { return session.status() == status; }, timeoutMs);
}

} // namespace zov::test
