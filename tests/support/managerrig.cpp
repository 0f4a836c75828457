/*
 * Loads the program's demo company and starts the exchange; started is true only if both succeed,
 * since the start is skipped after a failed load.
 */
#include "managerrig.h"

namespace zov::test {

managerRig::managerRig()
{
    started = exchange.loadCompany(QStringLiteral(ZOV_STANDIN_DATA_DIR) +
                                   QStringLiteral("/program-company.json")) &&
              exchange.start();
    rest.setApiUrl(exchange.apiUrl());
    rest.setAccessToken(QStringLiteral("access-test"));
}

} // namespace zov::test
