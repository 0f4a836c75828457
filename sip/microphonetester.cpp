/*
 * Drives the level meter through a library recorder. start() builds a recorder on the chosen
 * capture device and records into the scratch file; then one timer reads the capture volume every
 * frame into levelMeter, and another restarts the recording in a fresh file every recording limit.
 * Each failure, thrown as libraryError or as a standard exception, goes through fail(), which
 * releases everything and emits an error signal. release() is the one teardown path shared by
 * stop(), fail() and the destructor, so isRunning() turns false after any of them.
 */
#include "microphonetester.h"

#include "endpoint.h"
#include "libraryerror.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <linphone++/linphone.hh>

namespace {

// Every failure the tester detects itself carries status -1 and the same title.
libraryError testerError(const QString &reason)
{
    return {-1, QStringLiteral("Microphone tester"), reason};
}

} // namespace

QString microphoneTester::scratchFile()
{
    // Qt hands out the runtime folder only when it belongs to the user and no one else may
    // enter it, so no other user can read the file or plant anything in its place.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    // Without a private runtime folder there is no file name; record() turns that into an error,
    // and the constructor skips its cleanup.
    if (folder.isEmpty())
        return {};
    return QDir(folder).filePath(QStringLiteral("zov-microphone-test.wav"));
}

microphoneTester::microphoneTester(endpoint &sipEndpoint, QObject *parent)
    : QObject(parent)
    , sipEndpoint(sipEndpoint)
{
    frames.setInterval(frameInterval);
    connect(&frames, &QTimer::timeout, this, &microphoneTester::measure);
    recordingLimit.setInterval(defaultRecordingLimit);
    connect(&recordingLimit, &QTimer::timeout, this, &microphoneTester::recordAgain);
    // A program that ended without stopping the meter left its recording behind.
    if (const QString file = scratchFile(); !file.isEmpty())
        QFile::remove(file);
}

microphoneTester::~microphoneTester()
{
    release();
}

void microphoneTester::setRecordingLimit(std::chrono::milliseconds limit)
{
    recordingLimit.setInterval(limit);
}

void microphoneTester::start(int captureDevice, int playbackDevice)
{
    Q_UNUSED(playbackDevice) // the meter only listens
    if (meter)
        return;
    try {
        const auto core = sipEndpoint.core();
        const auto microphone =
            sipEndpoint.audioDevice(captureDevice, endpoint::deviceUse::capture);
        if (!microphone)
            throw testerError(QStringLiteral("no such capture device"));
        // From here isRunning() is true; a later throw reaches fail(), whose release() clears the
        // meter again, so the next start tries anew.
        meter.emplace();
        auto params = core->createRecorderParams();
        params->setAudioDevice(microphone);
        params->setFileFormat(linphone::RecorderFileFormat::Wav);
        device = core->createRecorder(params);
        if (!device)
            throw testerError(QStringLiteral("could not create the recorder"));
        // The timers start only after the first recording has begun, so no frame or restart fires
        // before it.
        record();
        frames.start();
        recordingLimit.start();
    } catch (const libraryError &failure) {
        fail(failure);
    } catch (const std::exception &failure) {
        fail(testerError(QString::fromUtf8(failure.what())));
    }
}

void microphoneTester::stop()
{
    if (!meter)
        return;
    release();
}

void microphoneTester::record()
{
    const QString file = scratchFile();
    if (file.isEmpty())
        throw testerError(QStringLiteral("no private runtime folder for the recording"));
    // Removing first lets NewOnly succeed; NewOnly then refuses a file that appeared in between
    // instead of opening it.
    QFile::remove(file);
    // Made here, new and for the user alone, before the library writes into it.
    QFile scratch(file);
    if (!scratch.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                      QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        throw testerError(QStringLiteral("could not create ") + file);
    scratch.close();
    // The recorder's open and start give 0 on success; any other status becomes an error.
    if (int(device->open(file.toStdString())) != 0)
        throw testerError(QStringLiteral("could not open the capture device"));
    if (int(device->start()) != 0)
        throw testerError(QStringLiteral("could not start capturing"));
}

void microphoneTester::recordAgain()
{
    if (!device)
        return;
    // Closed before record() deletes and recreates the file, which empties the recording; a failed
    // restart stops the meter through fail().
    device->close();
    try {
        record();
    } catch (const libraryError &failure) {
        fail(failure);
    }
}

void microphoneTester::measure()
{
    if (!meter || !device)
        return;
    // An unchanged volume emits nothing: readings 0.4, 0.4, 0.2 give 1.0, then nothing, then 0.5.
    if (const auto ratio = meter->frame(device->getCaptureVolume()))
        emit levelChanged(*ratio);
}

void microphoneTester::fail(const libraryError &failure)
{
    qDebug() << "microphone tester start error:" << failure.reason;
    // Released before the signal, so a start prompted by the error finds the meter stopped.
    release();
    emit error(SipError::Microphone, failure.status, failure.title, failure.reason, {});
}

void microphoneTester::release()
{
    frames.stop();
    recordingLimit.stop();
    // Only a made recorder can have left a file; a second release finds no recorder and does
    // nothing more.
    if (device) {
        device->close();
        device.reset();
        QFile::remove(scratchFile());
    }
    meter.reset();
}
