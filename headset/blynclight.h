#pragma once

#include "hidlayer.h"

#include <QList>
#include <QSet>
#include <QString>

#include <memory>

namespace zov {

/*
 * Blynclight busy lights over USB HID. Each light takes a nine-byte output report: report
 * number 0, red, blue, green, a byte of switches (bit 7 off, bit 5 flashing, bits 2 to 4 the
 * flash speed as one bit of 1, 2 or 4), two bytes for the lights that play tunes (left at 0)
 * and the constant 0xFF 0x22. A light shows what the last report said, so each call here
 * changes one thing of the light's state and writes the whole state again.
 *
 * Lights are addressed by their index among those found. Errors are not reported to the
 * caller: a light that cannot be found, opened or written to is said once in the log.
 */
class blynclight
{
public:
    // The lights' vendor and product ids.
    static const QList<hidLayer::usbId> &knownIds();
    // The report that shows this state.
    static QByteArray report(quint8 red, quint8 green, quint8 blue, bool off, bool flash,
                             int speed);

    // With no layer given, hidapi's.
    explicit blynclight(std::unique_ptr<hidLayer> layer = {});
    ~blynclight();

    // Finds and opens the attached lights (those found earlier are let go first) and writes
    // their number.
    void findDevices(int *count);
    void releaseDevices();
    void turnOffLight(quint8 index);
    void stopLightFlash(quint8 index);
    void turnOnGreenLight(quint8 index);
    void turnOnRedLight(quint8 index);
    void turnOnYellowLight(quint8 index);
    // Speed 1 (slow) to 3 (fast).
    void selectLightFlashSpeed(quint8 index, quint8 speed);
    void startLightFlash(quint8 index);

private:
    struct light
    {
        int handle = 0;
        quint8 red = 0;
        quint8 green = 0;
        quint8 blue = 0;
        bool off = true;
        bool flash = false;
        int speed = 1;
    };

    void colour(quint8 index, quint8 red, quint8 green, quint8 blue);
    void send(light &each);
    // Logs a reason once in the life of this object.
    void tellOnce(const QString &description, const QString &data = QString(),
                  bool isWarning = true);

    std::unique_ptr<hidLayer> m_layer;
    bool m_layerTried = false;
    QList<light> m_lights;
    QSet<QString> m_told;
};

} // namespace zov
