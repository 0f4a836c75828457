/*
 * Drives busy lights through a HID layer. findDevices makes the system layer at most once (a layer
 * passed to the constructor counts as tried), opens every attached path that find returns for
 * knownIds, and keeps one light per opened handle; the index the other methods take is the
 * position in that list. Each setter changes the light's kept state and sends the whole state as
 * one report, so colour, flash and speed last across calls. tellOnce logs each distinct
 * description and data pair only the first time. Handles are closed before every new search and on
 * destruction.
 */
#include "blynclight.h"

#include "logger.h"

namespace zov {

namespace {

const QString logModule = QStringLiteral("zov::busylight");

} // namespace

const QList<hidLayer::usbId> &blynclight::knownIds()
{
    static const QList<hidLayer::usbId> ids = {{0x2c0d, 0x0001}, {0x2c0d, 0x000a},
                                               {0x2c0d, 0x000c}, {0x2c0d, 0x0010},
                                               {0x0e53, 0x2516}, {0x0e53, 0x2517},
                                               {0x047f, 0xd005}};
    return ids;
}

QByteArray blynclight::report(quint8 red, quint8 green, quint8 blue, bool off, bool flash,
                              int speed)
{
    // Speeds 1 to 3 become bits 1, 2 and 4; any other speed is taken as 1.
    const int speedBit = speed >= 1 && speed <= 3 ? 1 << (speed - 1) : 1;
    // Example: on, flashing, speed 3 gives 0x20 | (4 << 2) = 0x30.
    const auto switches = quint8((off ? 0x80 : 0) | (flash ? 0x20 : 0) | (speedBit << 2));
    QByteArray bytes(9, '\0');
    bytes[1] = char(red);
    // Blue comes before green in the report, unlike the argument order.
    bytes[2] = char(blue);
    bytes[3] = char(green);
    bytes[4] = char(switches);
    bytes[7] = char(0xff);
    bytes[8] = char(0x22);
    return bytes;
}

// With a layer given, findDevices never replaces it with the system one; with none, the first
// search tries the system layer.
blynclight::blynclight(std::unique_ptr<hidLayer> layer)
    : m_layer(std::move(layer))
    , m_layerTried(m_layer != nullptr)
{
}

blynclight::~blynclight()
{
    releaseDevices();
}

void blynclight::findDevices(int *count)
{
    // Release first, so a repeated search neither keeps stale handles nor opens a device twice.
    releaseDevices();
    if (!m_layerTried) {
        m_layerTried = true;
        QString why;
        m_layer = hidLayer::system(&why);
        if (!m_layer)
            tellOnce(QStringLiteral("busy lights cannot be used"), why);
    }
    if (m_layer) {
        const QList<QByteArray> paths = m_layer->find(knownIds());
        // No device is only information, and told once however often the search runs.
        if (paths.isEmpty())
            tellOnce(QStringLiteral("no busy light attached"), QString(), false);
        for (const QByteArray &path : paths) {
            QString why;
            const int handle = m_layer->open(path, &why);
            // Only a positive handle counts as opened.
            if (handle > 0) {
                light found;
                found.handle = handle;
                m_lights << found;
            } else {
                // Usually the device node's permissions: the user needs a udev rule for it.
                tellOnce(QStringLiteral("busy light cannot be opened"),
                         QString::fromLocal8Bit(path) + QStringLiteral(": ") + why);
            }
        }
    }
    // count may be null.
    if (count)
        *count = int(m_lights.size());
}

void blynclight::releaseDevices()
{
    // Without a layer there are no lights either; clearing still runs.
    if (m_layer) {
        for (const light &each : std::as_const(m_lights))
            m_layer->close(each.handle);
    }
    m_lights.clear();
}

void blynclight::turnOffLight(quint8 index)
{
    // An index past the opened lights is ignored.
    if (index >= m_lights.size())
        return;
    light &each = m_lights[index];
    each.off = true;
    // Off clears the colour, so turning on again needs a colour; colour clears off.
    each.red = each.green = each.blue = 0;
    send(each);
}

void blynclight::stopLightFlash(quint8 index)
{
    if (index >= m_lights.size())
        return;
    // Colour and speed stay; only flashing stops.
    m_lights[index].flash = false;
    send(m_lights[index]);
}

void blynclight::turnOnGreenLight(quint8 index)
{
    colour(index, 0, 0xff, 0);
}

void blynclight::turnOnRedLight(quint8 index)
{
    colour(index, 0xff, 0, 0);
}

void blynclight::turnOnYellowLight(quint8 index)
{
    colour(index, 0xff, 0xff, 0);
}

void blynclight::selectLightFlashSpeed(quint8 index, quint8 speed)
{
    if (index >= m_lights.size())
        return;
    // The speed is kept as given; report maps one outside 1 to 3 to speed 1.
    m_lights[index].speed = speed;
    send(m_lights[index]);
}

void blynclight::startLightFlash(quint8 index)
{
    if (index >= m_lights.size())
        return;
    m_lights[index].flash = true;
    send(m_lights[index]);
}

void blynclight::colour(quint8 index, quint8 red, quint8 green, quint8 blue)
{
    if (index >= m_lights.size())
        return;
    light &each = m_lights[index];
    each.red = red;
    each.green = green;
    each.blue = blue;
    each.off = false;
    send(each);
}

void blynclight::send(light &each)
{
    // m_layer is not checked: lights exist only after findDevices opened them through a layer. The
    // failure key holds no handle, so a write failure is told once for all lights.
    if (!m_layer->write(each.handle,
                        report(each.red, each.green, each.blue, each.off, each.flash, each.speed)))
        tellOnce(QStringLiteral("busy light does not take a report"));
}

void blynclight::tellOnce(const QString &description, const QString &data, bool isWarning)
{
    // The data is part of the key, so the same description with another path or reason is told
    // again.
    const QString key = description + QLatin1Char('\n') + data;
    if (m_told.contains(key))
        return;
    m_told.insert(key);
    if (isWarning)
        logger::instance()->warning(logModule, description, data);
    else
        logger::instance()->info(logModule, description, data);
}

} // namespace zov
