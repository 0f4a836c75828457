#pragma once

#include <QObject>

namespace zov {

// The calendar screens: a user's calendar or the schedule of a time-based routing.
class scheduler : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool tbrSchedules READ tbrSchedules WRITE setTbrSchedules NOTIFY tbrSchedulesChanged)

public:
    explicit scheduler(QObject *parent = nullptr);

    // False shows the selected contact's calendar instead of a time-based routing.
    bool tbrSchedules() const { return m_tbrSchedules; }
    void setTbrSchedules(bool value);

signals:
    void tbrSchedulesChanged();

private:
    bool m_tbrSchedules = false;
};

} // namespace zov
