#include "audiopreferences.h"

#include "application.h"
#include "audiodevice.h"
#include "registry/models.h"

#include <QAudioDevice>
#include <QMediaDevices>

namespace zov {

audioPreferences::audioPreferences(QObject *parent)
    : QObject(parent)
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
    models *registry = application::instance()->models();
    registry->audioDevices()->update(devices);
    registry->qtRingAudioDevices()->update(ringDevices);
}

} // namespace zov
