#include "mailboxlinks.h"

#include "utility.h"

namespace zov {

QString cacheFileFor(const QString &prefix, const QString &id)
{
    QString safe = id;
    for (QChar &c : safe) {
        const bool kept = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') ||
                          (c >= u'0' && c <= u'9') || c == u'-' || c == u'_' || c == u'.';
        if (!kept)
            c = u'_';
    }
    return utility::cacheDir() + QLatin1Char('/') + prefix + safe + QStringLiteral(".wav");
}

} // namespace zov
