#pragma once

#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <QTimer>
#include <chrono>
#include <map>
#include <memory>
#include <utility>

namespace linphone {
class Call;
class Core;
} // namespace linphone

// The SIP library core of the library peer program. It has no account unless registered: it
// sends its calls to the registrar, which routes them to the registered user. It is driven by a
// timer of its thread, and uses no sound device. Its calls, those it places and those it
// receives, are known by ids counted from 1 in the order they begin.
class libraryPeerCore
{
public:
    using headerList = QList<std::pair<QString, QString>>;

    // identity: the From of its calls, e.g. "Peer One" <sip:201@127.0.0.1>
    explicit libraryPeerCore(const QString &identity);
    ~libraryPeerCore();

    // Registers at the test registrar on loopback as that user; see isRegistered.
    void registerAt(int registrarPort, const QString &user, const QString &password);
    bool isRegistered() const;
    // Incoming calls: answered at once (with 200) when autoAnswer, else declined with that SIP
    // status (486 busy, 603 decline ...) when not 0, else left ringing.
    void setAnswerMode(bool autoAnswer, int declineStatus);
    // Sends this file as its microphone and records what it hears (both WAV; restarted by every
    // re-INVITE).
    void setFiles(const QString &microphoneWav, const QString &heardWav);
    // The DTMF digits received so far.
    QString digits() const { return receivedDigits; }

    // Offers plain RTP, or only SRTP when srtpOnly is set; returns the call's id, 0 when the
    // library does not place it.
    int call(const QString &uri, const headerList &headers, bool srtpOnly);
    // The id of the last call that reached it, 0 while none has.
    int incoming() const { return lastIncoming; }
    // The call of that id, null for an id it never gave.
    std::shared_ptr<linphone::Call> find(int id) const;
    // When the call first became connected; the clock's epoch while it has not.
    std::chrono::steady_clock::time_point connectedAt(int id) const;

private:
    class listener;

    int add(const std::shared_ptr<linphone::Call> &call);
    int idOf(const std::shared_ptr<linphone::Call> &call) const;

    QTemporaryDir dir;
    std::shared_ptr<listener> events;
    std::map<int, std::shared_ptr<linphone::Call>> calls;
    std::map<int, std::chrono::steady_clock::time_point> connected;
    int lastIncoming = 0;
    QString receivedDigits;
    bool autoAnswer = false;
    int declineStatus = 0;
    std::shared_ptr<linphone::Core> core;
    QTimer iterateTimer;
};
