#pragma once

#include <QString>

namespace zov {

// Values that the program has built in but an installation may replace, such as the OAuth client
// credentials of the CRM integrations. They are read from "basics.ini" in the shared folder; the
// built-in value stands while the key is absent.
class configuration
{
public:
    static QString value(const QString &key, const QString &builtIn);
};

} // namespace zov
