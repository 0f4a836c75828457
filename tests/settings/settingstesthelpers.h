#pragma once

// Helpers shared by the settings tests.
#include "logger.h"
#include "logrecord.h"

#include <QFile>

// The whole file, or nothing when it cannot be read.
inline QByteArray fileContents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Whether the logger holds a record with that description.
inline bool logged(const QString &description)
{
    for (const auto &item : zov::logger::instance()->records()->items()) {
        if (item.staticCast<zov::logRecord>()->description() == description)
            return true;
    }
    return false;
}

inline const QString secretStoreUnavailable =
    QStringLiteral("secret store unavailable, secrets kept in memory for this run only");
