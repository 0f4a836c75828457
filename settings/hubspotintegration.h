#pragma once

#include "oauthintegration.h"

namespace zovPref {

// Preferences of the HubSpot integration (user key "hubspotIntegration").
class hubspotIntegration : public oauthIntegration
{
    Q_OBJECT

public:
    hubspotIntegration();
};

} // namespace zovPref
