#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>
#include <utility>

namespace linphone {
class Call;
class Core;
} // namespace linphone

// A second SIP library core in the test process, standing in for a remote phone. It has no
// account: it sends its calls to the registrar, which routes them to the registered user. It is
// driven by a timer of the thread that creates it, and uses no sound device.
class libraryPeer : public QObject
{
public:
    using headerList = QList<std::pair<QString, QString>>;

    // identity: the From of its calls, e.g. "Peer One" <sip:201@127.0.0.1>
    explicit libraryPeer(const QString &identity);
    ~libraryPeer() override;

    // Registers at the test registrar on loopback as that user; see isRegistered.
    void registerAt(int registrarPort, const QString &user, const QString &password);
    bool isRegistered() const;
    // Incoming calls: answered at once (with 200) when autoAnswer, else declined with that SIP
    // status (486 busy, 603 decline ...) when not 0, else left ringing.
    void setAnswerMode(bool autoAnswer, int declineStatus = 0);
    // Sends this file as its microphone and records what it hears (both WAV; restarted by every
    // re-INVITE).
    void setFiles(const QString &microphoneWav, const QString &heardWav);
    // The last call that reached it, and the DTMF digits received so far.
    std::shared_ptr<linphone::Call> incoming() const { return lastIncoming; }
    QString digits() const { return receivedDigits; }

    // Offers plain RTP, or only SRTP when srtpOnly is set.
    std::shared_ptr<linphone::Call> call(const QString &uri, const headerList &headers,
                                         bool srtpOnly = false);
    static bool isRinging(const std::shared_ptr<linphone::Call> &call);
    // The SIP status of a call that failed, 0 while it has not.
    static int failureStatus(const std::shared_ptr<linphone::Call> &call);

private:
    class listener;

    QTemporaryDir dir;
    std::shared_ptr<listener> events;
    std::shared_ptr<linphone::Call> lastIncoming;
    QString receivedDigits;
    bool autoAnswer = false;
    int declineStatus = 0;
    std::shared_ptr<linphone::Core> core;
    QTimer iterateTimer;
};
