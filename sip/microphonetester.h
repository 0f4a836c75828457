#pragma once

#include "levelmeter.h"
#include "siperror.h"

#include <QObject>
#include <QTimer>
#include <chrono>
#include <memory>
#include <optional>

namespace linphone {
class Recorder;
} // namespace linphone

class endpoint;
struct libraryError;

// The live level of the softphone's microphone on the audio preferences page. The library tells
// a capture level only while it records, so the tester records the chosen capture device and
// reads that level every frame (20 ms). What it records is the user's room: the file lies in the
// user's private runtime folder, readable by the user alone, starts again empty every
// recordingLimit, and goes when the meter stops (and, left over from an earlier run, when the
// tester is made). Runs in the SIP thread.
class microphoneTester : public QObject
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds frameInterval{20};
    static constexpr std::chrono::milliseconds defaultRecordingLimit{10000};

    explicit microphoneTester(endpoint &sipEndpoint, QObject *parent = nullptr);
    ~microphoneTester() override;

    // Starts the meter on those devices (-1 and -2: the library's defaults); nothing while it
    // runs. A start that fails leaves it stopped, so the next start tries again.
    void start(int captureDevice, int playbackDevice);
    // Nothing while stopped.
    void stop();
    bool isRunning() const { return meter.has_value(); }

    // How long the recording may grow before it starts again in a new file.
    void setRecordingLimit(std::chrono::milliseconds limit);
    // The recording's file; empty when the user has no private runtime folder.
    static QString scratchFile();

signals:
    void levelChanged(float ratio);
    void error(SipError code, int status, QString title, QString reason, QString data);

private:
    // Records into a new, empty scratch file.
    void record();
    void recordAgain();
    void measure();
    void fail(const libraryError &failure);
    void release();

    endpoint &sipEndpoint;
    std::optional<levelMeter> meter;
    std::shared_ptr<linphone::Recorder> device;
    QTimer frames{this};
    QTimer recordingLimit{this};
};
