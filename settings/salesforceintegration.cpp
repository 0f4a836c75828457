/*
 * Gives the OAuth base the Salesforce configuration prefix, its built-in client id and the build's
 * client secret.
 */
#include "salesforceintegration.h"

namespace zovPref {

salesforceIntegration::salesforceIntegration()
    : oauthIntegration(
          QStringLiteral("Integrations/Salesforce"),
          QStringLiteral("Xr7Lq2WnE8.vTz4KsJd9HfPa6mBc1YgRu3NiQo5ZwCx0DkTe7ViLb2GyMp8Ua4Sh.e6F1r."
                         "Nt9Wq3Jz5LkRm2"),
          QStringLiteral(ZOV_SALESFORCE_CLIENT_SECRET))
{}

} // namespace zovPref
