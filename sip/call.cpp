/*
 * Wraps one library call for the Qt side. A per-call listener feeds each library state into
 * stateChanged. That plays ringback, busy and disconnect tones, reapplies levels and any pending
 * hold once media runs, and emits answered, refused and ended. The setters keep the wanted
 * devices, levels and hold, pushing them to the library when its state allows. A device change
 * under running media goes out as a re-INVITE.
 */
#include "call.h"

#include "endpoint.h"
#include "tones.h"

#include <QDebug>
#include <linphone++/linphone.hh>

namespace {

// SIP 486 Busy Here: the only refusal that gets the busy tone.
constexpr int busyHere = 486;
// The answer to our own CANCEL: the call was given up here, not refused.
constexpr int requestTerminated = 487;

} // namespace

class call::listener : public linphone::CallListener
{
public:
    explicit listener(call &owner)
        : owner(owner)
    {}

    void onStateChanged(const std::shared_ptr<linphone::Call> &, linphone::Call::State state,
                        const std::string &) override
    {
        owner.stateChanged(int(state));
    }

private:
    call &owner;
};

call::call(endpoint &library, std::shared_ptr<linphone::Call> libraryCall,
           const callSettings &settings)
    : library(library)
    , sipCall(std::move(libraryCall))
    , events(std::make_shared<listener>(*this))
    , settings(settings)
{
    sipCall->addListener(events);
    // Before media starts the devices take effect without a re-INVITE.
    applyDevices();
}

call::~call()
{
    // The listener holds a reference to this call, so it is taken off the library call before this
    // object goes.
    sipCall->removeListener(events);
}

bool call::isOutgoing() const
{
    return sipCall->getDir() == linphone::Call::Dir::Outgoing;
}

std::shared_ptr<linphone::AudioDevice> call::outputDevice() const
{
    return library.audioDevice(settings.playbackDevice, endpoint::deviceUse::playback);
}

// A device the endpoint does not return leaves the call's current device in place.
void call::applyDevices()
{
    if (auto output = library.audioDevice(settings.playbackDevice, endpoint::deviceUse::playback))
        sipCall->setOutputAudioDevice(output);
    if (auto input = library.audioDevice(settings.captureDevice, endpoint::deviceUse::capture))
        sipCall->setInputAudioDevice(input);
}

void call::applyLevels()
{
    sipCall->setSpeakerMuted(settings.speakerLevel <= 0.0f);
    sipCall->setMicrophoneMuted(settings.microphoneLevel <= 0.0f);
    if (settings.speakerLevel > 0.0f)
        sipCall->setSpeakerVolumeGain(settings.speakerLevel);
    if (settings.microphoneLevel > 0.0f)
        sipCall->setMicrophoneVolumeGain(settings.microphoneLevel);
}

// While disabled, device changes are only stored; enabling pushes them through updateAudio.
void call::setEnable(bool enable)
{
    if (enable == this->enable)
        return;
    this->enable = enable;
    updateAudio();
}

// An unchanged device returns early, so choosing the current device again sends no re-INVITE.
void call::setSpeaker(int deviceId)
{
    if (deviceId == settings.playbackDevice)
        return;
    settings.playbackDevice = deviceId;
    updateAudio();
}

void call::setMicrophone(int deviceId)
{
    if (deviceId == settings.captureDevice)
        return;
    settings.captureDevice = deviceId;
    updateAudio();
}

void call::updateAudio()
{
    if (!enable)
        return;
    applyDevices();
    // The library's audio devices cannot move under running media: a re-INVITE restarts the
    // streams on the new devices.
    const auto state = sipCall->getState();
    if (state != linphone::Call::State::StreamsRunning)
        return;
    qDebug() << "updating audio. CapDev:" << settings.captureDevice
             << "PlayDev:" << settings.playbackDevice;
    if (sipCall->update(sipCall->getCore()->createCallParams(sipCall)) != 0)
        qDebug() << "update audio error:" << "the library refused the re-INVITE";
}

void call::setSpeakerLevel(float level)
{
    settings.speakerLevel = level;
    applyLevels();
}

void call::setMicrophoneLevel(float level)
{
    settings.microphoneLevel = level;
    applyLevels();
}

// Only records the wish; applyHold may carry it out later.
void call::setHold(bool hold)
{
    wantedHold = hold;
    applyHold();
}

// Example: with hold false, setHold(true) pauses and sets hold; setHold(false) during Pausing
// waits, and the Paused state then calls applyHold, which resumes.
void call::applyHold()
{
    if (wantedHold == hold)
        return;
    // While a hold, a resume or another re-INVITE is under way the library refuses the next
    // one: it follows when the call settles (a hold taken back at once must not leave the call
    // held).
    using state = linphone::Call::State;
    const auto now = sipCall->getState();
    if (now == state::Pausing || now == state::Resuming || now == state::Updating)
        return;
    const auto status = wantedHold ? sipCall->pause() : sipCall->resume();
    if (status != 0) {
        qDebug() << "call hold/unhold error" << (wantedHold ? "hold" : "resume")
                 << "refused in state" << int(now);
        // A refused request drops the wish, so a later StreamsRunning or Paused does not retry it.
        wantedHold = hold;
        return;
    }
    hold = wantedHold;
}

void call::transfer(const QString &destinationUri)
{
    const auto address = sipCall->getCore()->createAddress(destinationUri.toStdString());
    if (!address || sipCall->transferTo(address) != 0)
        qDebug() << "transfer to:" << destinationUri << "error";
}

void call::dtmf(const QString &digits)
{
    if (sipCall->sendDtmfs(digits.toStdString()) != 0)
        qDebug() << "dtmf error" << "the library refused" << digits;
}

void call::hangup()
{
    // Set before terminate so that the End which follows is not reported as a refusal.
    hungUpHere = true;
    if (sipCall->terminate() != 0)
        qDebug() << "hangup error" << "the call has ended already";
}

void call::answer()
{
    if (isOutgoing()) {
        qDebug() << "answer error:" << "its not incoming call";
        return;
    }
    // Picks up devices chosen since construction, including any stored while audio was disabled.
    applyDevices();
    if (sipCall->accept() != 0)
        qDebug() << "answer error:" << "the library refused in state" << int(sipCall->getState());
}

void call::stateChanged(int value)
{
    using state = linphone::Call::State;
    wavPlayer &player = wavPlayer::instance();
    qDebug() << "SIP: call" << settings.callId << "state" << value
             << (sipCall->getErrorInfo() ? sipCall->getErrorInfo()->getProtocolCode() : -1)
             << (sipCall->getErrorInfo() ? QString::fromStdString(sipCall->getErrorInfo()->getPhrase()) : QString());
    switch (state(value)) {
    case state::OutgoingRinging:
        player.playRingingTone(outputDevice());
        break;
    case state::OutgoingEarlyMedia:
        // The far end's own early media replaces our ringback.
        player.stopAll();
        break;
    case state::Connected:
        player.stopAll();
        // answered is emitted once, however often Connected arrives.
        if (!connected) {
            connected = true;
            emit answered(isOutgoing());
        }
        break;
    case state::StreamsRunning:
        qDebug() << "call media state changed. CapDev:" << settings.captureDevice
                 << "PlayDev:" << settings.playbackDevice;
        applyLevels();
        applyHold();
        break;
    case state::Paused:
        applyHold();
        break;
    case state::End:
    case state::Error: {
        // End and Error are handled once: whichever comes first stops the tones and emits ended.
        if (finished)
            break;
        finished = true;
        player.stopAll();
        const auto error = sipCall->getErrorInfo();
        if (connected)
            player.playDisconnectTone(outputDevice());
        else if (isOutgoing() && error && error->getProtocolCode() == busyHere)
            player.playBusyTone(outputDevice());
        // Example: an outgoing call answered 404 emits refused(404, phrase), 487 emits nothing,
        // and status 0 with a reason set emits refused(0, phrase).
        if (isOutgoing() && !connected && !hungUpHere && error) {
            const int status = error->getProtocolCode();
            if (status != requestTerminated &&
                (status >= 300 || error->getReason() != linphone::Reason::None))
                emit refused(status >= 300 ? status : 0,
                             QString::fromStdString(error->getPhrase()));
        }
        // The second argument is true when the call never connected.
        emit ended(isOutgoing(), !connected);
        break;
    }
    default:
        break;
    }
}
