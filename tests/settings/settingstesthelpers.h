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

// The logger's first record with that description, or null.
inline QSharedPointer<zov::logRecord> loggedRecord(const QString &description)
{
    for (const auto &item : zov::logger::instance()->records()->items()) {
        const auto record = item.staticCast<zov::logRecord>();
        if (record->description() == description)
            return record;
    }
    return {};
}

inline bool logged(const QString &description)
{
    return !loggedRecord(description).isNull();
}

inline const QString secretStoreUnavailable =
    QStringLiteral("secret store unavailable, secrets kept in memory for this run only");
