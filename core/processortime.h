#pragma once

#include <QByteArray>
#include <QFile>
#include <ctime>
#include <unistd.h>

namespace zov {

// "cpu main <ns> process <ns>": the processor time of the main thread (whose id is the
// process's) and of the whole process so far. The program and the start-up benchmark's bare
// window both print it before their first frame, so the two read alike.
inline QByteArray processorTimeLine()
{
    QFile schedule(QStringLiteral("/proc/self/task/%1/schedstat").arg(getpid()));
    const qint64 mainNs = schedule.open(QIODevice::ReadOnly)
                              ? schedule.readAll().split(' ').value(0).toLongLong()
                              : 0;
    timespec process{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &process);
    return "cpu main " + QByteArray::number(mainNs) + " process " +
           QByteArray::number(qint64(process.tv_sec) * 1000000000 + process.tv_nsec) + '\n';
}

} // namespace zov
