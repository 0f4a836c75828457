/*
 * Escapes text for desktop entry files: string values get the general escapes, and an Exec
 * argument is quoted first and then given those same escapes.
 */
#include "os/desktopentry.h"

namespace zov {

QString desktopEntry::escapeValue(const QString &value)
{
    QString out;
    out.reserve(value.size());
    for (const QChar c : value) {
        switch (c.unicode()) {
        case '\\':
            out += QLatin1String("\\\\");
            break;
        case '\n':
            out += QLatin1String("\\n");
            break;
        case '\t':
            out += QLatin1String("\\t");
            break;
        case '\r':
            out += QLatin1String("\\r");
            break;
        default:
            out += c;
        }
    }
    return out;
}

QString desktopEntry::execArgument(const QString &argument)
{
    QString quoted = QStringLiteral("\"");
    for (const QChar c : argument) {
        // Example: a$b%c is quoted to "a\$b%%c", and escapeValue then doubles the backslash,
        // giving "a\\$b%%c".
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        else if (c == u'%')
            quoted += u'%';
        quoted += c;
    }
    quoted += u'"';
    // The string escapes are undone before the quoting rule, so they are applied last here.
    return escapeValue(quoted);
}

QString desktopEntry::startupEntry(const QString &name, const QString &program)
{
    // Each key sits on its own line; because a line break in the name turns into backslash-n, a
    // value can never add a key line of its own.
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=%1\n"
                          "Exec=%2\n"
                          "Terminal=false\n"
                          "X-GNOME-Autostart-enabled=true\n")
        .arg(escapeValue(name), execArgument(program));
}

} // namespace zov
