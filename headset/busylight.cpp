/*
 * Turns presence statuses into one of four light states and shows that state on every found light
 * through the blynclight kit. initialize() stores the light count, and every loop then addresses
 * lights 0 up to that count as quint8 indexes. setState() darkens all lights before lighting the
 * new colour, because the kit keeps each light's last colour and flash and changes only one of
 * them per call.
 */
#include "busylight.h"

#include <QDebug>

namespace zov {

busylight::busylight(std::unique_ptr<hidLayer> layer)
    : m_kit(std::move(layer))
{
}

busylight::~busylight()
{
    // The lights are darkened before they are let go: closeDevices() sets the count to 0, so
    // darkening afterwards would loop over nothing.
    resetLights();
    closeDevices();
}

busylight::State busylight::stateForStatus(ContactStatus::Enum status)
{
    switch (status) {
    case ContactStatus::Idle:
        return Idle;
    case ContactStatus::InUse:
    case ContactStatus::Busy:
    // On the phone while another call rings, or with a call on hold: still on the phone.
    case ContactStatus::InUseAndRinging:
    case ContactStatus::Hold:
    case ContactStatus::InUseAndHold:
        return Busy;
    case ContactStatus::Ringing:
        return Ringing;
    default:
        return Off;
    }
}

void busylight::initialize()
{
    // Starts from zero so darkenAll() below reaches only the lights findDevices() reports.
    m_deviceCount = 0;
    m_state = Off;
    qDebug() << "initializing blync devices";
    m_kit.findDevices(&m_deviceCount);
    darkenAll();
    m_state = Off;
}

void busylight::setState(State state)
{
    // The same state twice is ignored, so a ringing light is not restarted.
    if (state == m_state)
        return;
    if (m_deviceCount > 0) {
        // Without this, Ringing then Idle would leave the light green but still flashing.
        darkenAll();
        for (int i = 0; i < m_deviceCount; ++i) {
            const auto index = quint8(i);
            switch (state) {
            case Idle:
                m_kit.turnOnGreenLight(index);
                break;
            case Busy:
                m_kit.turnOnRedLight(index);
                break;
            case Ringing:
                m_kit.turnOnYellowLight(index);
                // Speed 1 is the slowest of the kit's three.
                m_kit.selectLightFlashSpeed(index, 1);
                m_kit.startLightFlash(index);
                break;
            case Off:
                break;
            }
        }
    }
    // Kept even with no lights, so state() still answers.
    m_state = state;
}

void busylight::resetLights()
{
    darkenAll();
    m_state = Off;
}

void busylight::closeDevices()
{
    if (m_deviceCount > 0) {
        m_kit.releaseDevices();
        m_deviceCount = 0;
    }
    m_state = Off;
}

void busylight::darkenAll()
{
    for (int i = 0; i < m_deviceCount; ++i) {
        m_kit.turnOffLight(quint8(i));
        m_kit.stopLightFlash(quint8(i));
    }
}

} // namespace zov
