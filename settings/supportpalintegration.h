#pragma once

#include "freshdeskintegration.h"

namespace zovPref {

// Preferences of the SupportPal integration (user key "supportpalIntegration"): the same fields,
// defaults and stored form as the Freshdesk item.
class supportpalIntegration : public freshdeskIntegration
{
    Q_OBJECT

public:
    supportpalIntegration() = default;
};

} // namespace zovPref
