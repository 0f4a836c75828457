/*
 * Holds one selectable audio device and fills it either from an object of the softphone's JSON
 * list or from a Qt QAudioDevice. Each setter emits dataChanged only when assign reports a change.
 * The two parsers block signals while they write and then emit dataChanged once at the end, so a
 * list sees a single change per parse.
 */
#include "audiodevice.h"

#include "listproxy.h"
#include "utility.h"

#include <QAudioDevice>
#include <QJsonObject>

namespace zov {

// The default flags are not taken here and stay false.
audioDevice::audioDevice(const QString &id, const QString &name, bool isInput, bool isOutput)
    : m_name(name)
    , m_isInput(isInput)
    , m_isOutput(isOutput)
{
    setId(id);
}

void audioDevice::setName(const QString &name)
{
    if (assign(m_name, name))
        emit dataChanged();
}

void audioDevice::setIsInput(bool on)
{
    if (assign(m_isInput, on))
        emit dataChanged();
}

void audioDevice::setIsOutput(bool on)
{
    if (assign(m_isOutput, on))
        emit dataChanged();
}

void audioDevice::setIsDefaultInput(bool on)
{
    if (assign(m_isDefaultInput, on))
        emit dataChanged();
}

void audioDevice::setIsDefaultOutput(bool on)
{
    if (assign(m_isDefaultOutput, on))
        emit dataChanged();
}

bool audioDevice::parseFromJSON(const QJsonObject &json)
{
    QSignalBlocker quiet(this);
    if (json.contains(u"id"))
        setId(QString::number(utility::parseInt(json.value(u"id"), -1)));
    if (json.contains(u"name"))
        setName(utility::parseString(json.value(u"name")));
    // Flags are written straight to the members, so no setter signal fires. A missing key keeps
    // the old value, and a value that does not parse as a bool gives false.
    const auto flag = [&json](QStringView key, bool &member) {
        if (json.contains(key))
            member = utility::parseBool(json.value(key), false);
    };
    flag(u"isInput", m_isInput);
    flag(u"isOutput", m_isOutput);
    flag(u"isDefaultInput", m_isDefaultInput);
    flag(u"isDefaultOutput", m_isDefaultOutput);
    quiet.unblock();
    emit dataChanged();
    return true;
}

bool audioDevice::parseFromAudioDeviceInfo(const QAudioDevice &device, bool isOutput)
{
    QSignalBlocker quiet(this);
    setId(QString::fromUtf8(device.id()));
    setName(device.description());
    // Input and output are exclusive here, and a device counts as default only in its own
    // direction.
    m_isOutput = isOutput;
    m_isInput = !isOutput;
    m_isDefaultInput = !isOutput && device.isDefault();
    m_isDefaultOutput = isOutput && device.isDefault();
    quiet.unblock();
    emit dataChanged();
    return true;
}

// The other item is ignored: nothing is merged.
bool audioDevice::update(const QSharedPointer<zov::listItem> &)
{
    emit dataChanged();
    return true;
}

QSharedPointer<audioDevice> audioDevice::findByDeviceName(const zov::listProxy *proxy,
                                                          const QString &name)
{
    if (!proxy)
        return {};
    // The scan is linear, and the first exact name match in the proxy's row order wins.
    for (int row = 0; row < proxy->count(); ++row) {
        const auto device = proxy->at(row).objectCast<audioDevice>();
        if (device && device->name() == name)
            return device;
    }
    return {};
}

} // namespace zov
