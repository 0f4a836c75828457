/*
 * Plays the softphone's five call-progress tones through the library's local players, one slot per
 * tone, in a single process-wide object. play and stop lock the recursive mutex, have the slot's
 * wav replace or close its player, and register the shared listener on a new player. When a file
 * ends, the listener reaches endOfFile, which defers the decision to the event loop: a looping
 * tone is rewound and restarted, and any other tone is stopped. setCore must hand over the running
 * core before tones can play, and a null core stops them all.
 */
#include "tones.h"

#include <QDebug>
#include <QTimer>
#include <linphone++/linphone.hh>

// Forwards the library's end-of-file event to the owning player; one instance serves every slot.
class wavPlayer::listener : public linphone::PlayerListener
{
public:
    explicit listener(wavPlayer &owner)
        : owner(owner)
    {}
    void onEofReached(const std::shared_ptr<linphone::Player> &player) override
    {
        owner.endOfFile(player);
    }

private:
    wavPlayer &owner;
};

wavPlayer &wavPlayer::instance()
{
    // Function-local static: created on first use and destroyed at program exit.
    static wavPlayer player;
    return player;
}

wavPlayer::wavPlayer()
    : events(std::make_shared<listener>(*this))
{}

void wavPlayer::setCore(std::shared_ptr<linphone::Core> core)
{
    // stopAll runs before the lock is taken and before the core is dropped, so every player closes
    // while its core is still held.
    if (!core)
        stopAll();
    const QMutexLocker lock(&mutex);
    this->core = std::move(core);
}

void wavPlayer::wav::play(linphone::Core *core, bool loop, const device &output)
{
    // A disabled slot ignores the request and keeps whatever it is already playing.
    if (!enabled)
        return;
    // A new player replaces the last one, which ends a playback still running.
    stop();
    // Loop and output are kept even when the playback then fails.
    this->loop = loop;
    this->output = output;
    if (!core) {
        qDebug() << "playing tone error:" << "the SIP library is not running";
        return;
    }
    // An empty device id asks for the default output.
    filePlayer = core->createLocalPlayer(output ? output->getId() : std::string(), "", nullptr);
    if (!filePlayer) {
        qDebug() << "playing tone error:" << "no player for the output";
        return;
    }
    if (toneFile.isEmpty() || filePlayer->open(toneFile.toStdString()) != 0) {
        qDebug() << "playing tone error:" << "cannot open" << toneFile;
        return;
    }
    if (filePlayer->start() != 0) {
        qDebug() << "playing tone error:" << "cannot start" << toneFile;
        return;
    }
    qDebug() << "SIP: WAV play:" << toneFile;
}

void wavPlayer::wav::stop()
{
    if (filePlayer)
        filePlayer->close();
    // Both references are dropped, so isPlaying and playingOn report nothing afterwards.
    filePlayer.reset();
    output.reset();
}

void wavPlayer::play(slotName name, bool loop, const device &output)
{
    const QMutexLocker lock(&mutex);
    wav &tone = slot(name);
    tone.play(core.get(), loop, output);
    // Only a slot that got a player is given the listener.
    if (tone.filePlayer)
        tone.filePlayer->addListener(events);
}

void wavPlayer::stop(slotName name)
{
    const QMutexLocker lock(&mutex);
    slot(name).stop();
}

// Only the slot's current player counts: the end of a player that a newer playback replaced
// must not stop the newer one. The player is closed or restarted after its own callback.
void wavPlayer::endOfFile(const std::shared_ptr<linphone::Player> &player)
{
    // Weak, so a player already replaced and released is not kept alive until the deferred check;
    // in that case lock gives null and nothing happens.
    const std::weak_ptr<linphone::Player> ended = player;
    // singleShot without a context object runs the lambda from the event loop of the calling
    // thread.
    QTimer::singleShot(0, [this, ended] {
        const QMutexLocker lock(&mutex);
        const auto current = ended.lock();
        for (wav &tone : wavs) {
            // Every slot is checked, and only the one whose current player is the ended one acts.
            if (!current || tone.filePlayer != current)
                continue;
            if (tone.loop) {
                // Looped tones rewind to the start and play again.
                current->seek(0);
                current->start();
            } else {
                tone.stop();
            }
        }
    });
}

bool wavPlayer::isPlaying(slotName name) const
{
    const QMutexLocker lock(&mutex);
    // Indexed by the enum's value: ring 0, ringing 1, waiting 2, disconnect 3, busy 4.
    const auto &player = wavs[int(name)].filePlayer;
    return player && player->getState() == linphone::Player::State::Playing;
}

QString wavPlayer::playingOn(slotName name) const
{
    const QMutexLocker lock(&mutex);
    const wav &tone = wavs[int(name)];
    // Empty when nothing plays in the slot or when it plays on the default output.
    return tone.filePlayer && tone.output ? QString::fromStdString(tone.output->getId())
                                          : QString();
}

// Ring and ringing back loop until stopped; waiting, busy and disconnect play once.
void wavPlayer::playRingTone(const device &output) { play(slotName::ring, true, output); }
void wavPlayer::playRingingTone(const device &output) { play(slotName::ringing, true, output); }
void wavPlayer::playWaitingTone(const device &output) { play(slotName::waiting, false, output); }
void wavPlayer::playBusyTone(const device &output) { play(slotName::busy, false, output); }
void wavPlayer::playDisconnectTone(const device &output)
{
    play(slotName::disconnect, false, output);
}
void wavPlayer::stopRingTone() { stop(slotName::ring); }
void wavPlayer::stopRingingTone() { stop(slotName::ringing); }
void wavPlayer::stopWaitingTone() { stop(slotName::waiting); }
void wavPlayer::stopBusyTone() { stop(slotName::busy); }
void wavPlayer::stopDisconnectTone() { stop(slotName::disconnect); }

void wavPlayer::stopAll()
{
    // Each slot in turn, each under the lock.
    for (slotName name : {slotName::ring, slotName::ringing, slotName::waiting, slotName::busy,
                          slotName::disconnect})
        stop(name);
}

// Expands to an enable switch and a file setter for one slot, each under the lock.
#define ZOV_TONE_SETTERS(Name, name)                                                              \
    void wavPlayer::enable##Name##Tone(bool yes)                                                 \
    {                                                                                             \
        const QMutexLocker lock(&mutex);                                                          \
        slot(slotName::name).enabled = yes;                                                       \
    }                                                                                             \
    void wavPlayer::set##Name##ToneFile(const QString &file)                                     \
    {                                                                                             \
        const QMutexLocker lock(&mutex);                                                          \
        slot(slotName::name).toneFile = file;                                                     \
    }
ZOV_TONE_SETTERS(Ring, ring)
ZOV_TONE_SETTERS(Ringing, ringing)
ZOV_TONE_SETTERS(Waiting, waiting)
ZOV_TONE_SETTERS(Busy, busy)
ZOV_TONE_SETTERS(Disconnect, disconnect)
#undef ZOV_TONE_SETTERS
