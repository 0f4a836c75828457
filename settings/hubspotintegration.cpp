/*
 * Gives the OAuth base the HubSpot configuration prefix, its built-in client id and the build's
 * secret.
 */
#include "hubspotintegration.h"

namespace zovPref {

hubspotIntegration::hubspotIntegration()
    : oauthIntegration(QStringLiteral("Integrations/Hubspot"),
                       QStringLiteral("7b2e9c41-d3a8-4f10-9e6b-2c84a1f05d3e"),
                       QStringLiteral(ZOV_HUBSPOT_CLIENT_SECRET))
{}

} // namespace zovPref
