#include "audiopreferences.h"

#include "audiodevice.h"
#include "models.h"

#include <QAudioDevice>
#include <QMediaDevices>

namespace zov {

audioPreferences::audioPreferences(models &registry, QObject *parent)
    : QObject(parent)
    , m_registry(registry)
{
    updateDevices();
}

void audioPreferences::updateDevices()
{
    QList<list::itemPtr> devices;
    QList<list::itemPtr> ringDevices;
    for (const QAudioDevice &device : QMediaDevices::audioInputs())
        devices << QSharedPointer<audioDevice>::create(QString::fromUtf8(device.id()),
                                                       device.description(), true, false);
    for (const QAudioDevice &device : QMediaDevices::audioOutputs()) {
        devices << QSharedPointer<audioDevice>::create(QString::fromUtf8(device.id()),
                                                       device.description(), false, true);
        ringDevices << QSharedPointer<audioDevice>::create(QString::fromUtf8(device.id()),
                                                           device.description(), false, true);
    }
    // Device items do not merge a newer copy of themselves: the lists are rebuilt.
    m_registry.audioDevices()->clear();
    m_registry.audioDevices()->update(devices);
    m_registry.qtRingAudioDevices()->clear();
    m_registry.qtRingAudioDevices()->update(ringDevices);
}

} // namespace zov
