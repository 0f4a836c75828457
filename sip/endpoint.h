#pragma once

#include "callslots.h"
#include "iteratepace.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <functional>
#include <memory>
#include <vector>

class QDeadlineTimer;
class QSocketNotifier;
class QTimer;

namespace linphone {
class AudioDevice;
class Core;
} // namespace linphone

// The SIP library's core. It is created, driven and destroyed on one thread, the thread that
// calls libCreate, and every operation must run there: the library does all its signalling,
// timers and callbacks inside iterate(), which a timer of that thread calls, at the busy pace
// while anything is under way and at the idle pace at rest (iteratePace). At rest the library's
// SIP sockets are watched, so traffic that arrives wakes it at once. Failures are thrown as
// libraryError.
class endpoint : public QObject
{
    Q_OBJECT
public:
    enum class transportType { udp, tcp, tls };

    // The most calls that can be live at once; further INVITEs are refused by the library.
    static constexpr int maxCalls = 4;

    explicit endpoint(QObject *parent = nullptr);
    ~endpoint() override;

    // Creates the core with its files in dataDir(); a core that exists is not created twice.
    void libCreate();
    // Settings that must be in place before start: user agent, TLS checks, network, calls.
    void libInit(const QString &userAgent);
    // Starts the core and the timer that drives it.
    void libStart();
    // Unregisters and ends every call (waiting for the peers a few seconds at most), then
    // stops and releases the core.
    void libDestroy();
    // Between a successful libStart and libDestroy.
    bool isStarted() const { return iterateTimer != nullptr; }

    // Moves the codecs whose id ("G722/8000/1", "opus/48000/2" ...) begins with the prefix
    // ahead of every codec of lower priority and enables them (disables them for priority 0).
    // Returns 0, or -1 when no codec matches.
    int codecSetPriority(const QString &codecIdPrefix, int priority);
    // Opens the one SIP transport on the first free port of [port, port + portRange).
    void transportCreate(transportType type, int port, int portRange);
    // Sends the registration again, as after a change of network address.
    void handleIpChange();
    void hangupAllCalls();

    std::shared_ptr<linphone::Core> core() const;
    callSlots &calls();

    enum class deviceUse { playback, capture };
    // One sound device of the last scan; its id is its index in the library's enumeration.
    struct deviceInfo
    {
        int id = -1;
        QString name;
        bool isInput = false;
        bool isOutput = false;
        bool isDefaultInput = false;
        bool isDefaultOutput = false;
    };
    // Has the library scan the sound devices again and lists them, with the defaults resolved
    // to real devices.
    QList<deviceInfo> refreshAudioDevices();
    // The device of that id for that use: -2 and -1 are the library's default playback and
    // capture devices; null when there is no such device (the call keeps the library's choice).
    std::shared_ptr<linphone::AudioDevice> audioDevice(int id, deviceUse use) const;

    void setIterateIntervals(const iteratePace::intervals &intervals);
    // The interval the iteration runs at now.
    std::chrono::milliseconds iterateInterval() const;
    // The program asks something of the library: iterate at the busy pace from now on. Called
    // for every request that reaches the SIP thread (see eventFilter).
    void wake();

    // Wakes for each queued request to the watched object (the worker) before it runs.
    bool eventFilter(QObject *watched, QEvent *event) override;

    // The library's folder: its databases and the (empty) plugin folder.
    static QString dataDir();

private:
    void mustBeInSipThread() const;
    // Drives the core outside its timer, while shutting down, until done or the deadline.
    void iterateUntil(const QDeadlineTimer &deadline, const std::function<bool()> &done);
    void iterate();
    // Whether a call, a registration, or the start or end of the core is under way.
    bool underWay() const;
    // Watches the library's SIP sockets for traffic, or stops watching them.
    void watchSockets();
    void unwatchSockets();

    std::shared_ptr<linphone::Core> lc;
    QTimer *iterateTimer = nullptr;
    iteratePace pace;
    QHash<int, QSocketNotifier *> watchers;
    QHash<QString, int> codecPriorities;
    callSlots callTable{maxCalls};
    std::vector<std::shared_ptr<linphone::AudioDevice>> devices;
};
