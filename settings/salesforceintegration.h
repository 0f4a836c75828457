#pragma once

#include "oauthintegration.h"

namespace zovPref {

// Preferences of the Salesforce integration (user key "salesforceIntegration").
class salesforceIntegration : public oauthIntegration
{
    Q_OBJECT

public:
    salesforceIntegration();
};

} // namespace zovPref
