#include "microphonetester.h"

#include "endpoint.h"
#include "libraryerror.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <linphone++/linphone.hh>

QString microphoneTester::scratchFile()
{
    return QDir::temp().filePath(
        QStringLiteral("zov-microphone-test-%1.wav").arg(QCoreApplication::applicationPid()));
}

microphoneTester::microphoneTester(endpoint &sipEndpoint, QObject *parent)
    : QObject(parent)
    , sipEndpoint(sipEndpoint)
{
    frames.setInterval(frameInterval);
    connect(&frames, &QTimer::timeout, this, &microphoneTester::measure);
}

microphoneTester::~microphoneTester()
{
    release();
}

void microphoneTester::start(int captureDevice, int playbackDevice)
{
    Q_UNUSED(playbackDevice) // the meter only listens
    if (meter)
        return;
    try {
        const auto core = sipEndpoint.core();
        if (!core)
            throw libraryError{-1, QStringLiteral("Microphone tester"),
                               QStringLiteral("the SIP library is not started")};
        const auto microphone =
            sipEndpoint.audioDevice(captureDevice, endpoint::deviceUse::capture);
        if (!microphone)
            throw libraryError{-1, QStringLiteral("Microphone tester"),
                               QStringLiteral("no such capture device")};
        meter.emplace();
        auto params = core->createRecorderParams();
        params->setAudioDevice(microphone);
        params->setFileFormat(linphone::RecorderFileFormat::Wav);
        device = core->createRecorder(params);
        if (!device)
            throw libraryError{-1, QStringLiteral("Microphone tester"),
                               QStringLiteral("could not create the recorder")};
        // Only the level counts: the sound goes to a scratch file, removed at the stop.
        if (int(device->open(scratchFile().toStdString())) != 0)
            throw libraryError{-1, QStringLiteral("Microphone tester"),
                               QStringLiteral("could not open the capture device")};
        if (int(device->start()) != 0)
            throw libraryError{-1, QStringLiteral("Microphone tester"),
                               QStringLiteral("could not start capturing")};
        frames.start();
    } catch (const libraryError &failure) {
        qDebug() << "microphone tester start error:" << failure.reason;
        release();
        emit error(SipError::Microphone, failure.status, failure.title, failure.reason, {});
    } catch (const std::exception &failure) {
        qDebug() << "microphone tester start error:" << failure.what();
        release();
        emit error(SipError::Microphone, -1, QStringLiteral("Microphone tester"),
                   QString::fromUtf8(failure.what()), {});
    }
}

void microphoneTester::stop()
{
    if (!meter)
        return;
    release();
}

void microphoneTester::measure()
{
    if (!meter || !device)
        return;
    if (const auto ratio = meter->frame(device->getCaptureVolume()))
        emit levelChanged(*ratio);
}

void microphoneTester::release()
{
    frames.stop();
    if (device) {
        device->close();
        device.reset();
        QFile::remove(scratchFile());
    }
    meter.reset();
}
