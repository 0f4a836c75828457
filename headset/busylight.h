#pragma once

#include "blynclight.h"
#include "contactstatus.h"

#include <QObject>

namespace zov {

/*
 * The busy lights on the user's desk: it finds them, shows one of four states on all of them
 * and lets them go. Nothing is open until initialize(); without a light every call only keeps
 * the state. The audio preferences decide when it starts and what it shows.
 */
class busylight : public QObject
{
    Q_OBJECT

public:
    enum State { Off = 0, Idle = 1, Busy = 2, Ringing = 3 };
    Q_ENUM(State)

    // The lights through this kit (by default hidapi's).
    explicit busylight(std::unique_ptr<hidLayer> layer = {});
    // The lights go dark, stop flashing and are let go.
    ~busylight() override;

    // What the lights show for a presence status: green when idle, red while on the phone or
    // busy, flashing yellow while only ringing, dark otherwise.
    static State stateForStatus(ContactStatus::Enum status);

    int deviceCount() const { return m_deviceCount; }
    State state() const { return m_state; }

    // Finds the lights, all dark; the state becomes Off.
    void initialize();
    // Shows the state on every light; the state already shown changes nothing.
    void setState(State state);
    // Every light dark and steady; the lights stay found.
    void resetLights();
    // Lets the lights go; the state becomes Off.
    void closeDevices();

private:
    void darkenAll();

    blynclight m_kit;
    int m_deviceCount = 0;
    State m_state = Off;
};

} // namespace zov
