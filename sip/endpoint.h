#pragma once

#include "callslots.h"

#include <QHash>
#include <QObject>
#include <functional>
#include <memory>

class QDeadlineTimer;
class QTimer;

namespace linphone {
class Core;
}

// The SIP library's core. It is created, driven and destroyed on one thread, the thread that
// calls libCreate, and every operation must run there: the library does all its signalling,
// timers and callbacks inside iterate(), which a timer of that thread calls. Failures are thrown
// as libraryError.
class endpoint : public QObject
{
    Q_OBJECT
public:
    enum class transportType { udp, tcp, tls };

    // The most calls that can be live at once; further INVITEs are refused by the library.
    static constexpr int maxCalls = 4;
    static constexpr int iterateIntervalMs = 20;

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

    // The library's folder: its databases and the (empty) plugin folder.
    static QString dataDir();

private:
    void mustBeInSipThread() const;
    // Drives the core outside its timer, while shutting down, until done or the deadline.
    void iterateUntil(const QDeadlineTimer &deadline, const std::function<bool()> &done);

    std::shared_ptr<linphone::Core> lc;
    QTimer *iterateTimer = nullptr;
    QHash<QString, int> codecPriorities;
    callSlots callTable{maxCalls};
};
