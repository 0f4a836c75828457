#include "programservice.h"

namespace zov::test {

programService::programService()
{
    // On a failed load the account is never added and m_started stays false.
    if (!m_exchange.loadCompany(QStringLiteral(ZOV_STANDIN_DATA_DIR) +
                                QStringLiteral("/program-company.json")))
        return;
    m_login.addAccount(standInAccount::fromJson(m_exchange.account()));
    m_started = m_exchange.start();
}

QProcessEnvironment programService::environment() const
{
    QProcessEnvironment service;
    service.insert(QStringLiteral("ZOV_API_URL"), m_exchange.apiUrl().toString());
    service.insert(QStringLiteral("ZOV_FEED_URL"), m_exchange.feedUrl().toString());
    // The portal is pointed at the same address as the REST API.
    service.insert(QStringLiteral("ZOV_PORTAL_URL"), m_exchange.apiUrl().toString());
    return service;
}

QStringList programService::loginArguments() const
{
    return {QStringLiteral("-u"), m_exchange.account().value(u"username").toString(),
            QStringLiteral("--password-stdin")};
}

QByteArray programService::passwordLine() const
{
    // The trailing newline ends the line the program reads from standard input.
    return m_exchange.account().value(u"password").toString().toUtf8() + '\n';
}

} // namespace zov::test
