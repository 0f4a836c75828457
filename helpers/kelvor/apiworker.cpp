/*
 * Loads the Jabra library in init, hands it static callbacks, and forwards headset commands to it
 * only while running. The callbacks carry no context, so they find the worker through a shared
 * atomic pointer. init sets that pointer, and shutdown or the destructor clears it. Each library
 * event becomes a Qt signal.
 */
#include "apiworker.h"

#include <QDebug>

namespace zov::kelvor {

std::atomic<apiWorker *> apiWorker::s_instance{nullptr};

apiWorker::apiWorker(const QString &libraryName, const QString &applicationId)
    : m_libraryName(libraryName)
    , m_applicationId(applicationId.toUtf8())
{}

apiWorker::~apiWorker()
{
    apiWorker *self = this;
    // Clears the shared pointer only if it still names this worker, so destroying an old worker
    // cannot detach a newer one.
    s_instance.compare_exchange_strong(self, nullptr);
}

void apiWorker::init()
{
    QString why;
    if (!m_library.load(m_libraryName, &why)) {
        // Without the library there are no Jabra headsets: say so once and stay idle.
        const QString text = QStringLiteral("Jabra library not available (%1): %2; Jabra headsets "
                                            "are not served")
                                 .arg(m_libraryName, why);
        qWarning().noquote() << text;
        emit error(text);
        return;
    }
    // Set before initializeV2 so devices reported during start-up already find the worker.
    s_instance = this;
    m_running = true;
    m_library.setAppId(m_applicationId.constData());
    // Only the attach, removal and translated-button callbacks are given; the first-scan and
    // raw-input slots stay null.
    m_library.initializeV2(nullptr, &apiWorker::__deviceAttached, &apiWorker::__deviceRemoved,
                           nullptr, &apiWorker::__buttonInDataTranslated, false, nullptr);
    m_library.setSoftphoneReady(true);
}

void apiWorker::shutdown()
{
    if (m_running) {
        m_library.uninitialize();
        m_running = false;
    }
    s_instance = nullptr;
    emit finished();
}

void apiWorker::setMute(ushort deviceID, bool mute)
{
    if (m_running)
        m_library.setMute(deviceID, mute);
}

void apiWorker::setOnline(ushort deviceID, bool online)
{
    if (m_running)
        m_library.setOnline(deviceID, online);
}

void apiWorker::setOffHook(ushort deviceID, bool offHook)
{
    if (m_running)
        m_library.setOffHook(deviceID, offHook);
}

void apiWorker::setRinger(ushort deviceID, bool ringer)
{
    if (m_running)
        m_library.setRinger(deviceID, ringer);
}

void apiWorker::__deviceAttached(Jabra_DeviceInfo info)
{
    // Read once into a local, so the whole callback uses one worker even if the pointer is cleared
    // meanwhile.
    apiWorker *worker = s_instance;
    if (!worker)
        return;
    const jabraLibrary &library = worker->m_library;
    // Copied before freeDeviceInfo releases the library's record; only the copy is used
    // afterwards.
    const deviceInfo copy(info);
    library.setHidWorkingState(copy.deviceId, 2);
    library.freeDeviceInfo(info);
    // A new device starts idle; the next request shows the call on it.
    library.setOffHook(copy.deviceId, false);
    library.setRinger(copy.deviceId, false);
    library.setMute(copy.deviceId, false);
    if (copy.errorStatus != 0) {
        const char *text = library.getErrorString(copy.errorStatus);
        // Falls back to the numeric status when the library gives no text for it.
        emit worker->error(text ? QString::fromUtf8(text) : QString::number(copy.errorStatus));
    }
    emit worker->deviceAttached(copy);
}

void apiWorker::__deviceRemoved(ushort deviceID)
{
    if (apiWorker *worker = s_instance)
        emit worker->deviceRemoved(deviceID);
}

void apiWorker::__buttonInDataTranslated(ushort deviceID, Jabra_HidInput input, bool value)
{
    if (apiWorker *worker = s_instance)
        emit worker->buttonInDataTranslated(deviceID, input, value);
}

} // namespace zov::kelvor
