#pragma once

#include <QString>

namespace zov {

// Text of the XDG desktop entries the program writes (the start-at-login entry). Values follow
// the Desktop Entry format's escaping, so a path with blanks, quotes or '%' survives as one
// argument when the desktop runs it.
class desktopEntry
{
public:
    // One argument of an Exec key: quoted, with the characters that the quoting rule reserves
    // escaped, '%' doubled (it starts field codes) and the string escapes applied last.
    static QString execArgument(const QString &argument);
    // A string value with the general escapes (backslash, line breaks, tab).
    static QString escapeValue(const QString &value);
    // The entry that starts `program` when the user logs in.
    static QString startupEntry(const QString &name, const QString &program);
};

} // namespace zov
