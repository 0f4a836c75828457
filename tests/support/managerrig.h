#pragma once

#include "restapimanager.h"
#include "standinexchange.h"

#include <QString>

namespace zov::test {

/*
 * What a manager test needs besides the registry: the stand-in exchange serving the program's
 * demo company, and a REST client pointed at it that holds a session token. No login, no
 * application object.
 */
struct managerRig
{
    managerRig();

    int requestCount(const QByteArray &method, const QString &path) const
    {
        return int(exchange.requests(method, path).size());
    }

    standInExchange exchange;
    restAPIManager rest;
    bool started = false;
};

} // namespace zov::test
