#include "hubspotintegration.h"

namespace zovPref {

hubspotIntegration::hubspotIntegration()
    : oauthIntegration(QStringLiteral("Integrations/Hubspot"),
                       QStringLiteral("7b2e9c41-d3a8-4f10-9e6b-2c84a1f05d3e"),
                       QStringLiteral("e1d7a0c6-92b4-4e3f-8a71-5c09b6d2f4a8"))
{}

} // namespace zovPref
