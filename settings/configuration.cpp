/*
 * Looks the key up in the shared folder's basics.ini on every call, falling back to the built-in
 * value.
 */
#include "configuration.h"

#include "utility.h"

#include <QSettings>

namespace zov {

QString configuration::value(const QString &key, const QString &builtIn)
{
    const QSettings ini(utility::sharedDir() + QStringLiteral("/basics.ini"), QSettings::IniFormat);
    return ini.value(key, builtIn).toString();
}

} // namespace zov
