#pragma once

#include <QObject>
#include <QString>

#include <atomic>

#include "deviceinfo.h"
#include "jabra.h"

namespace zov::kelvor {

// Owns the Jabra library in a worker thread: loads it, starts and ends it, and runs the headset
// commands there one at a time. The library's callbacks, on threads of its own, only emit signals.
class apiWorker : public QObject
{
    Q_OBJECT

public:
    apiWorker(const QString &libraryName, const QString &applicationId);
    ~apiWorker() override;

signals:
    void finished();
    void error(const QString &errorString);
    void deviceAttached(const zov::kelvor::deviceInfo &info);
    void deviceRemoved(ushort deviceID);
    void buttonInDataTranslated(ushort deviceId, Jabra_HidInput translatedInData,
                                bool buttonInData);

public slots:
    void init();
    void shutdown();
    void setMute(ushort deviceID, bool mute);
    void setOnline(ushort deviceID, bool online);
    void setOffHook(ushort deviceID, bool offHook);
    void setRinger(ushort deviceID, bool ringer);

private:
    // The library's callbacks carry no context: they reach the running worker through this.
    static std::atomic<apiWorker *> s_instance;
    static void __deviceAttached(Jabra_DeviceInfo info);
    static void __deviceRemoved(ushort deviceID);
    static void __buttonInDataTranslated(ushort deviceID, Jabra_HidInput input, bool value);

    const QString m_libraryName;
    const QByteArray m_applicationId;
    jabraLibrary m_library;
    bool m_running = false;
};

} // namespace zov::kelvor
