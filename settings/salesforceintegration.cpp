#include "salesforceintegration.h"

namespace zovPref {

salesforceIntegration::salesforceIntegration()
    : oauthIntegration(
          QStringLiteral("Integrations/Salesforce"),
          QStringLiteral("Xr7Lq2WnE8.vTz4KsJd9HfPa6mBc1YgRu3NiQo5ZwCx0DkTe7ViLb2GyMp8Ua4Sh.e6F1r."
                         "Nt9Wq3Jz5LkRm2"),
          QStringLiteral("A03F8C6B21E94D57F0C2B8A16E3D947B5A08C1F6E29D34B7C85A0F1E6D2B9C43"))
{}

} // namespace zovPref
