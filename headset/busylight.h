#pragma once

#include <QObject>

namespace zov {

// Drives busy-light devices with the user's status; no device is open until one is found.
class busylight : public QObject
{
    Q_OBJECT

public:
    busylight();
    // Turns off every light it opened.
    ~busylight() override;

    int openDevices() const { return m_openDevices; }

private:
    int m_openDevices = 0;
};

} // namespace zov
