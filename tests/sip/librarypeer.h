#pragma once

#include <QByteArrayList>
#include <QList>
#include <QProcess>
#include <QString>
#include <chrono>
#include <linphone++/call.hh> // the call states' enum alone: this process runs no library core
#include <utility>

// A second SIP library core standing in for a remote phone. It runs in the program librarypeer,
// not in the test process: the library is not safe with two cores on two threads of one process
// (the softphone's SIP thread and the test's). It has no account unless registered: it sends its
// calls to the registrar, which routes them to the registered user. It uses no sound device.
// Every function asks the program and waits for its answer; a program that ends or does not
// answer fails the running test, with what the program wrote to its error output.
class libraryPeer
{
public:
    using headerList = QList<std::pair<QString, QString>>;

    // A call at the peer, one it placed or one it received. Each query asks the peer.
    class callRef
    {
    public:
        // Whether it names a call (incoming() gives one that does not while none came).
        bool isValid() const { return id != 0; }
        linphone::Call::State state() const;
        // Whether the peer's own call rings at the far end.
        bool isRinging() const { return state() == linphone::Call::State::OutgoingRinging; }
        // The SIP status of a call that failed, 0 while it has not.
        int failureStatus() const;
        // A header of the far end's request or answer, empty when it had none.
        QString customHeader(const QString &name) const;
        QString toUsername() const;
        QString remoteUsername() const;
        // When the call became connected at the peer, for the benchmarks' answer delay: the
        // program's steady clock is this one's, the system's monotonic clock. The clock's epoch
        // while it has not.
        std::chrono::steady_clock::time_point connectedAt() const;
        void terminate() const;

    private:
        friend class libraryPeer;
        callRef(libraryPeer *peer, int id)
            : peer(peer)
            , id(id)
        {}
        QByteArray ask(const QByteArray &command, const QByteArrayList &arguments = {}) const;

        libraryPeer *peer;
        int id;
    };

    // identity: the From of its calls, e.g. "Peer One" <sip:201@127.0.0.1>
    explicit libraryPeer(const QString &identity);
    // Ends the program (its calls end and its core stops) and waits for it.
    ~libraryPeer();
    libraryPeer(const libraryPeer &) = delete;
    libraryPeer &operator=(const libraryPeer &) = delete;

    // Registers at the test registrar on loopback as that user; see isRegistered.
    void registerAt(int registrarPort, const QString &user, const QString &password);
    bool isRegistered();
    // Incoming calls: answered at once (with 200) when autoAnswer, else declined with that SIP
    // status (486 busy, 603 decline ...) when not 0, else left ringing.
    void setAnswerMode(bool autoAnswer, int declineStatus = 0);
    // Sends this file as its microphone and records what it hears (both WAV; restarted by every
    // re-INVITE).
    void setFiles(const QString &microphoneWav, const QString &heardWav);
    // The last call that reached it, and the DTMF digits received so far.
    callRef incoming();
    QString digits();

    // Offers plain RTP, or only SRTP when srtpOnly is set.
    callRef call(const QString &uri, const headerList &headers, bool srtpOnly = false);

private:
    // Sends the command and returns the values of its answer; none once the program failed.
    QByteArrayList request(const QByteArrayList &command);
    // Fails the running test, once, with what went wrong and the program's error output.
    void fail(const QString &what);

    QString identity;
    QProcess program;
    bool failed = false;
};
