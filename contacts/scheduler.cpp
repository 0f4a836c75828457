#include "scheduler.h"

namespace zov {

scheduler::scheduler(QObject *parent)
    : QObject(parent)
{}

void scheduler::setTbrSchedules(bool value)
{
    if (m_tbrSchedules == value)
        return;
    m_tbrSchedules = value;
    emit tbrSchedulesChanged();
}

} // namespace zov
