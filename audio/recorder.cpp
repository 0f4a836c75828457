#include "recorder.h"

#include "logger.h"
#include "logmodulename.h"

#include <QAudioInput>
#include <QEventLoop>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QMediaFormat>

namespace zov {

namespace {

// A healthy microphone's first sound takes up to a few seconds to reach the file on a busy
// machine.
constexpr int defaultSoundWait = 8000;
// A fresh capture most often streams where the last one stalled; a second one catches most of the
// rest on a loaded machine.
constexpr int maxRenewals = 2;
// A capture finishes its file in well under a second; one that takes this long hangs.
constexpr int finishWait = 5000;

} // namespace

recorder::recorder(QQuickItem *parent)
    : QQuickItem(parent)
    , m_microphone(QMediaDevices::defaultAudioInput())
{
    m_soundWait.setSingleShot(true);
    m_soundWait.setInterval(defaultSoundWait);
    connect(&m_soundWait, &QTimer::timeout, this, &recorder::noSound);
    m_finishWait.setSingleShot(true);
    m_finishWait.setInterval(finishWait);
    connect(&m_finishWait, &QTimer::timeout, this, &recorder::captureHangs);
    connect(this, &QQuickItem::visibleChanged, this, [this] {
        if (!m_mediaRecorder)
            return;
        stop();
        m_mediaRecorder->setOutputLocation(QUrl());
        emit durationChanged(0);
    });
    if (!m_microphone.isNull())
        buildCapture();
}

recorder::~recorder()
{
    if (!m_mediaRecorder)
        return;
    // A recording still running finishes its file here, as deleting its capture would make it do,
    // but only for as long as a capture that works takes; nothing of this item runs meanwhile.
    m_recordPending = false;
    m_soundWait.stop();
    m_finishWait.stop();
    disconnect(m_mediaRecorder, nullptr, this, nullptr);
    if (m_mediaRecorder->recorderState() != QMediaRecorder::StoppedState) {
        QEventLoop finishing;
        connect(m_mediaRecorder, &QMediaRecorder::recorderStateChanged, &finishing,
                [&finishing](QMediaRecorder::RecorderState state) {
                    if (state == QMediaRecorder::StoppedState)
                        finishing.quit();
                });
        QTimer::singleShot(m_finishWait.interval(), &finishing, &QEventLoop::quit);
        m_mediaRecorder->stop();
        if (m_mediaRecorder->recorderState() != QMediaRecorder::StoppedState)
            finishing.exec();
    }
    releaseCapture();
}

void recorder::setFileName(const QString &fileName)
{
    if (m_fileName == fileName)
        return;
    m_fileName = fileName;
    emit fileNameChanged();
}

int recorder::duration() const
{
    if (!m_mediaRecorder || !isVisible() || m_mediaRecorder->outputLocation().isEmpty())
        return 0;
    return int(m_mediaRecorder->duration() / 1000);
}

recorder::State recorder::state() const
{
    if (!m_mediaRecorder)
        return Unknown;
    if (m_recordPending)
        return Recording;
    switch (m_mediaRecorder->recorderState()) {
    case QMediaRecorder::RecordingState:
        return Recording;
    case QMediaRecorder::PausedState:
        return Paused;
    case QMediaRecorder::StoppedState:
        break;
    }
    return Stopped;
}

void recorder::start(const QString &fileName)
{
    if (!m_mediaRecorder)
        return;
    if (!fileName.isEmpty())
        setFileName(fileName);
    m_renewals = 0;
    m_soundWait.start();
    record();
}

void recorder::stop()
{
    m_soundWait.stop();
    const bool waiting = std::exchange(m_recordPending, false);
    if (!m_mediaRecorder)
        return;
    // The last recording has ended already; only the next one was still to start.
    if (waiting && m_mediaRecorder->recorderState() == QMediaRecorder::StoppedState)
        emit recorderStateChanged(QMediaRecorder::StoppedState);
    stopCapture();
}

void recorder::stopCapture()
{
    if (m_mediaRecorder->recorderState() == QMediaRecorder::StoppedState)
        return;
    m_mediaRecorder->stop();
    if (m_mediaRecorder->recorderState() != QMediaRecorder::StoppedState)
        m_finishWait.start();
}

void recorder::record()
{
    // The file is opened again only after the last recording has finished it: a WAV file's
    // lengths are written at its end.
    if (m_mediaRecorder->recorderState() != QMediaRecorder::StoppedState) {
        m_recordPending = true;
        stopCapture();
        return;
    }
    if (std::exchange(m_renewCapture, false)) {
        releaseCapture();
        buildCapture();
    }
    m_recordPending = false;
    m_lastDuration = 0;
    // The file holds what its name says: the service takes sound uploads as WAV only.
    const bool wave = m_fileName.endsWith(QLatin1String(".wav"));
    QMediaFormat format(wave ? QMediaFormat::Wave : QMediaFormat::MP3);
    format.setAudioCodec(wave ? QMediaFormat::AudioCodec::Wave : QMediaFormat::AudioCodec::MP3);
    m_mediaRecorder->setMediaFormat(format);
    m_mediaRecorder->setOutputLocation(QUrl::fromLocalFile(m_fileName));
    m_mediaRecorder->record();
}

void recorder::buildCapture()
{
    m_captureSession = new QMediaCaptureSession(this);
    m_mediaRecorder = new QMediaRecorder(this);
    m_audioInput = new QAudioInput(m_microphone, this);
    m_captureSession->setAudioInput(m_audioInput);
    m_captureSession->setRecorder(m_mediaRecorder);
    m_mediaRecorder->setQuality(QMediaRecorder::NormalQuality);
    connect(m_mediaRecorder, &QMediaRecorder::recorderStateChanged, this, &recorder::followState);
    connect(m_mediaRecorder, &QMediaRecorder::durationChanged, this, &recorder::followDuration);
    connect(m_mediaRecorder, &QMediaRecorder::errorOccurred, this,
            [this](QMediaRecorder::Error, const QString &text) {
                logger::instance()->error(moduleName(this), QStringLiteral("audio recorder error"),
                                          text);
            });
}

// Deleting a capture whose recorder has not stopped waits for the end of its file in a nested
// event loop of Qt's GStreamer back end, for ever when its pipeline hangs: such a capture is
// deleted once it stops, if ever.
void recorder::releaseCapture()
{
    disconnect(m_mediaRecorder, nullptr, this, nullptr);
    QMediaRecorder *const mediaRecorder = std::exchange(m_mediaRecorder, nullptr);
    QMediaCaptureSession *const session = std::exchange(m_captureSession, nullptr);
    QAudioInput *const input = std::exchange(m_audioInput, nullptr);
    if (mediaRecorder->recorderState() == QMediaRecorder::StoppedState) {
        delete mediaRecorder;
        delete session;
        delete input;
        return;
    }
    for (QObject *part : std::initializer_list<QObject *>{mediaRecorder, session, input})
        part->setParent(nullptr);
    connect(mediaRecorder, &QMediaRecorder::recorderStateChanged, mediaRecorder,
            [mediaRecorder, session, input](QMediaRecorder::RecorderState state) {
                if (state != QMediaRecorder::StoppedState)
                    return;
                mediaRecorder->deleteLater();
                session->deleteLater();
                input->deleteLater();
            });
    mediaRecorder->stop();
}

void recorder::followState(QMediaRecorder::RecorderState state)
{
    if (state == QMediaRecorder::StoppedState) {
        m_finishWait.stop();
        if (m_recordPending) {
            // Later: record() replaces the recorder that is emitting this.
            QMetaObject::invokeMethod(
                this,
                [this] {
                    if (m_recordPending)
                        record();
                },
                Qt::QueuedConnection);
            return;
        }
        // Ended by the user or by an error: no sound is awaited any more.
        m_soundWait.stop();
    }
    emit recorderStateChanged(state);
}

void recorder::followDuration(qint64 duration)
{
    // The length grows only with the sound that has reached the file; the wait for sound runs
    // again from there while the recording is wanted, and a later silence has its own renewals.
    if (duration > m_lastDuration && m_soundWait.isActive()) {
        m_soundWait.start();
        m_renewals = 0;
    }
    m_lastDuration = duration;
    emit durationChanged(duration);
}

void recorder::noSound()
{
    if (m_renewals < maxRenewals) {
        ++m_renewals;
        m_renewCapture = true;
        logger::instance()->warning(moduleName(this),
                                    QStringLiteral("no sound from the microphone, recording again"),
                                    m_fileName);
        m_soundWait.start();
        record();
        return;
    }
    logger::instance()->error(moduleName(this), QStringLiteral("no sound from the microphone"),
                              m_fileName);
    stop();
    m_renewCapture = true;
    emit failed(tr("No sound arrives from the microphone. Check the input device and try again."));
}

void recorder::captureHangs()
{
    logger::instance()->warning(moduleName(this),
                                QStringLiteral("the capture did not finish the file, left behind"),
                                m_fileName);
    releaseCapture();
    buildCapture();
    m_renewCapture = false;
    followState(QMediaRecorder::StoppedState);
}

} // namespace zov
