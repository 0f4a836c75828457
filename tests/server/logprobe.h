#pragma once

#include "logger.h"
#include "logrecord.h"

#include <QCoreApplication>
#include <QStringList>

// Reads back what the process logged, oldest first. Records reach the logger's list through the
// event loop whenever another thread has logged, so callers poll with QTRY_*.
namespace zov::test {

inline QStringList loggedData(const QString &description)
{
    QStringList data;
    for (const auto &item : logger::instance()->records()->items()) {
        const auto record = item.objectCast<logRecord>();
        if (record && record->description() == description)
            data.prepend(record->data());
    }
    return data;
}

// Every description and data text logged so far, for checks that a secret never appears.
inline QString loggedText()
{
    QString text;
    for (const auto &item : logger::instance()->records()->items()) {
        if (const auto record = item.objectCast<logRecord>())
            text += record->description() + u'\x1f' + record->data() + u'\n';
    }
    return text;
}

inline void clearLog()
{
    logger::instance()->records()->clear();
}

} // namespace zov::test
