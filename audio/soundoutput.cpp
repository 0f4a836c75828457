/*
 * Keeps its sources in one function-local static that setSources overwrites, and choose reads them
 * on each call. The saved output name of the locally selected user picks a softphone device, or
 * else the first registry device is used. That device's name is then matched as a prefix of Qt
 * output descriptions.
 */
#include "soundoutput.h"

#include "audiodevice.h"
#include "list.h"
#include "listproxy.h"
#include "logger.h"
#include "settings.h"
#include "user.h"

#include <QMediaDevices>
#include <QPointer>

namespace zov::soundOutput {

namespace {

struct sources
{
    // Guarded pointers: a source that is deleted reads as null here.
    QPointer<list> devices;
    QPointer<listProxy> outputDevices;
    QPointer<settings> store;
};

sources &current()
{
    static sources held;
    return held;
}

QString savedOutputName()
{
    const auto store = current().store;
    if (!store)
        return {};
    // With no selected local user, the name is empty.
    const auto user = store->selectedUserLocal();
    return user ? user->audio()->outputDeviceName() : QString();
}

} // namespace

void setSources(list *devices, listProxy *outputDevices, settings *store)
{
    current() = {devices, outputDevices, store};
}

std::optional<QAudioDevice> choose(const QString &module, bool traceSearch)
{
    logger *log = logger::instance();
    const sources &from = current();
    QSharedPointer<audioDevice> sipDevice =
        audioDevice::findByDeviceName(from.outputDevices, savedOutputName());
    if (!sipDevice && from.devices && from.devices->count() > 0)
        sipDevice = from.devices->items().constFirst().objectCast<audioDevice>();
    if (!sipDevice) {
        log->error(module, QStringLiteral("could not find any selected output device"));
        return std::nullopt;
    }
    if (traceSearch)
        log->info(module, QStringLiteral("searching for output device name"), sipDevice->name());
    for (const QAudioDevice &output : QMediaDevices::audioOutputs()) {
        if (traceSearch)
            log->info(module, QStringLiteral("checking output device name"), output.description());
        // This is a prefix match, and the first matching output in Qt's list order wins.
        if (output.description().startsWith(sipDevice->name())) {
            log->info(module, QStringLiteral("appropriate output device name found"));
            return output;
        }
    }
    const QAudioDevice fallback = QMediaDevices::defaultAudioOutput();
    log->info(module, QStringLiteral("output device name not found, choosing default one"),
              fallback.description());
    return fallback;
}

} // namespace zov::soundOutput
