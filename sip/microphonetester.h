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

// The live level of the softphone's microphone on the audio preferences page. It records the
// chosen capture device into a scratch file and reads the library's capture level every frame (20
// ms). Runs in the SIP thread.
class microphoneTester : public QObject
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds frameInterval{20};

    explicit microphoneTester(endpoint &sipEndpoint, QObject *parent = nullptr);
    ~microphoneTester() override;

    // Starts the meter on those devices (-1 and -2: the library's defaults); nothing while it
    // runs. A start that fails leaves it stopped, so the next start tries again.
    void start(int captureDevice, int playbackDevice);
    // Nothing while stopped.
    void stop();
    bool isRunning() const { return meter.has_value(); }

signals:
    void levelChanged(float ratio);
    void error(SipError code, int status, QString title, QString reason, QString data);

private:
    static QString scratchFile();
    void measure();
    void release();

    endpoint &sipEndpoint;
    std::optional<levelMeter> meter;
    std::shared_ptr<linphone::Recorder> device;
    QTimer frames{this};
};
