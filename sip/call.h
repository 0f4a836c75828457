#pragma once

#include <QObject>
#include <QString>
#include <memory>

class endpoint;

namespace linphone {
class AudioDevice;
class Call;
} // namespace linphone

// What a new call starts with: its slot in the call table and the worker's audio defaults.
struct callSettings
{
    int callId = -1;
    // SIP audio device ids: an index of the device list, or -2 / -1 for the library's default
    // playback / capture device.
    int playbackDevice = -2;
    int captureDevice = -1;
    // 1 leaves the sound as it is, 0 silences it.
    float speakerLevel = 1.0f;
    float microphoneLevel = 1.0f;
};

// One softphone call in the SIP thread: its own playback and capture devices, its levels, hold,
// transfer and DTMF, and the call-progress tones on its own output. It reports the moment the
// call is connected (answered), a refusal of a call placed here (refused) and its end (ended),
// all from inside the library's iteration.
// Library failures of its operations are written to the debug output; nothing else reports them.
class call : public QObject
{
    Q_OBJECT
public:
    call(endpoint &library, std::shared_ptr<linphone::Call> libraryCall,
         const callSettings &settings);
    ~call() override;

    int id() const { return settings.callId; }
    bool isOutgoing() const;
    bool isHeld() const { return hold; }
    std::shared_ptr<linphone::Call> libraryCall() const { return sipCall; }

    // The active call is the one whose audio follows device changes.
    void setEnable(bool enable);
    void setSpeaker(int deviceId);
    void setMicrophone(int deviceId);
    // Levels stay with the call: a hold, a resume or a new device keeps them, mute included.
    void setSpeakerLevel(float level);
    void muteSpeaker() { setSpeakerLevel(0.0f); }
    void unmuteSpeaker() { setSpeakerLevel(1.0f); }
    void setMicrophoneLevel(float level);
    void muteMicrophone() { setMicrophoneLevel(0.0f); }
    void unmuteMicrophone() { setMicrophoneLevel(1.0f); }
    float speakerLevel() const { return settings.speakerLevel; }
    float microphoneLevel() const { return settings.microphoneLevel; }
    // Holds or resumes; the state changes only when the library takes the request. A request
    // made while the previous one is under way waits until the call settles.
    void setHold(bool hold);
    // Blind transfer to a SIP URI.
    void transfer(const QString &destinationUri);
    // RFC 2833 telephone events.
    void dtmf(const QString &digits);
    void hangup();
    // Answers an incoming call with 200; an outgoing call is refused.
    void answer();

    // The output the call plays on, which its tones use too; null for the library's default.
    std::shared_ptr<linphone::AudioDevice> outputDevice() const;

signals:
    void answered(bool isOutgoing);
    // A call placed here that the far end or a server on the way refused before it was
    // answered (busy, not found, forbidden, unreachable): the final SIP status, 0 when none
    // came, and its reason phrase. Comes just before ended; a hang-up of ours is no refusal.
    void refused(int status, QString reason);
    void ended(bool isOutgoing, bool rejected);

private:
    class listener;

    void stateChanged(int state);
    // Asks the library for the wanted hold unless the call has it or is between states.
    void applyHold();
    // Puts the call's devices in place; a connected call re-INVITEs so that its media moves.
    void updateAudio();
    void applyDevices();
    void applyLevels();

    endpoint &library;
    std::shared_ptr<linphone::Call> sipCall;
    std::shared_ptr<listener> events;
    callSettings settings;
    bool enable = false;
    bool hold = false;
    bool wantedHold = false;
    bool connected = false;
    bool finished = false;
    bool hungUpHere = false;
};
