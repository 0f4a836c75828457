#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A private PulseAudio server for one test process, with null devices only: the outputs
// "SpeakerA" (sink spkA, the default) and "HeadsetB" (spkB), and the input micA, the default,
// which hears a tone of microphoneFrequency. start() points this process's sound at it, so it
// must run before anything opens a sound device. Stopped when the object goes.
class pulseServer
{
public:
    static constexpr int microphoneFrequency = 700;

    // How micA hears its tone. PulseAudio's sine source hands it over two seconds at a time, each
    // at once. Qt's capture keeps only the last 200 ms of such a burst: its recordings need the
    // steady stream, a tone played into a third output, "MicFeed", in 10 ms steps as from a sound
    // card, which micA then hears.
    enum class microphone { sineSource, steadyStream };

    ~pulseServer();

    // Empty when the server runs, else what went wrong.
    QString start(microphone kind = microphone::sineSource);
    // Records what a sink plays (its monitor) to a mono 16 kHz WAV file.
    void record(QProcess &recorder, const QString &sink, const QString &wavFile);
    // A suspended microphone sends no sound to its recordings; false when pactl failed.
    bool suspendMicrophone(bool suspended);

private:
    QTemporaryDir dir;
    QProcess daemon;
    // Silence played into each output, so that its monitor runs even while nothing else plays.
    QProcess keepers[2];
    // The steady microphone's tone (sox) and its player into MicFeed (pacat).
    QProcess tone;
    QProcess toneFeed;
};

// Test sounds: a sine WAV file, and how much of a recording's sound is one frequency.
namespace testSound {
void writeTone(const QString &file, double frequency, double seconds, int rate = 16000);
// The mean share of the frequency in the signal energy over 40 ms blocks of [from, to) seconds
// of the first channel (0..1); -1 when the file has no such stretch.
double toneShare(const QString &file, double frequency, double from, double to);
// The root mean square of the samples in [from, to) seconds, 0..1; -1 without such a stretch.
double level(const QString &file, double from, double to);
// The length of the recording in seconds.
double duration(const QString &file);
} // namespace testSound
