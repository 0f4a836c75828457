#pragma once

#include <QRecursiveMutex>
#include <QObject>
#include <QString>
#include <memory>

namespace linphone {
class AudioDevice;
class Core;
class Player;
} // namespace linphone

// The softphone's call-progress tones, played from WAV files on the output of the call they
// belong to: ring and ringing back looped, waiting, busy and disconnect once. One process-wide
// object; used in the SIP thread, where the library's core lives. Failures are written to the
// debug output and leave the tone silent.
class wavPlayer : public QObject
{
    Q_OBJECT
public:
    using device = std::shared_ptr<linphone::AudioDevice>;

    static wavPlayer &instance();

    // The core that makes the players; null (at shutdown) stops every tone first.
    void setCore(std::shared_ptr<linphone::Core> core);

    // A null device plays on the library's default output.
    void playRingTone(const device &output);
    void playRingingTone(const device &output);
    void playWaitingTone(const device &output);
    void playBusyTone(const device &output);
    void playDisconnectTone(const device &output);
    void stopRingTone();
    void stopRingingTone();
    void stopWaitingTone();
    void stopBusyTone();
    void stopDisconnectTone();
    // Switches take effect at the next playback: a tone that plays goes on.
    void enableRingTone(bool yes);
    void enableRingingTone(bool yes);
    void enableWaitingTone(bool yes);
    void enableBusyTone(bool yes);
    void enableDisconnectTone(bool yes);
    void setRingToneFile(const QString &file);
    void setRingingToneFile(const QString &file);
    void setWaitingToneFile(const QString &file);
    void setBusyToneFile(const QString &file);
    void setDisconnectToneFile(const QString &file);
    void stopAll();

    // Whether the tone plays now, and on which device (for tests and the log).
    enum class slotName { ring, ringing, waiting, disconnect, busy };
    bool isPlaying(slotName name) const;
    QString playingOn(slotName name) const;

private:
    struct wav
    {
        std::shared_ptr<linphone::Player> filePlayer;
        device output;
        bool loop = false;
        bool enabled = true;
        QString toneFile;

        void play(linphone::Core *core, bool loop, const device &output);
        void stop();
    };
    class listener;

    wavPlayer();
    wav &slot(slotName name) { return wavs[int(name)]; }
    void play(slotName name, bool loop, const device &output);
    void stop(slotName name);
    void endOfFile(const std::shared_ptr<linphone::Player> &player);

    // Recursive: the library may call back while an operation holds it.
    mutable QRecursiveMutex mutex;
    wav wavs[5];
    std::shared_ptr<linphone::Core> core;
    std::shared_ptr<listener> events;
};
