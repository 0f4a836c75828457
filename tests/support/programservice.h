#pragma once

#include "standinexchange.h"
#include "standinlogin.h"

#include <QProcessEnvironment>
#include <QStringList>

namespace zov::test {

// The stand-in exchange as the started program logs in to it from the command line: the company
// of "program-company.json", whose account can log in, and what points the program at it.
class programService
{
public:
    // Loads the company and starts serving it; started() says whether both worked.
    programService();

    bool started() const { return m_started; }
    standInExchange &exchange() { return m_exchange; }

    // ZOV_API_URL, ZOV_FEED_URL and ZOV_PORTAL_URL.
    QProcessEnvironment environment() const;
    // The account's login, its password to come on standard input.
    QStringList loginArguments() const;
    // What the program reads from standard input after loginArguments().
    QByteArray passwordLine() const;

private:
    standInExchange m_exchange;
    standInLogin m_login{m_exchange};
    bool m_started = false;
};

} // namespace zov::test
