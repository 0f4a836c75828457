#include "recorder.h"

#include "logger.h"
#include "logmodulename.h"

#include <QAudioDevice>
#include <QAudioInput>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QMediaFormat>

namespace zov {

recorder::recorder(QQuickItem *parent)
    : QQuickItem(parent)
{
    connect(this, &QQuickItem::visibleChanged, this, [this] {
        if (!m_mediaRecorder)
            return;
        m_mediaRecorder->stop();
        m_mediaRecorder->setOutputLocation(QUrl());
        emit durationChanged(0);
    });
    const QAudioDevice microphone = QMediaDevices::defaultAudioInput();
    if (microphone.isNull())
        return;
    m_captureSession = new QMediaCaptureSession(this);
    m_mediaRecorder = new QMediaRecorder(this);
    m_audioInput = new QAudioInput(microphone, this);
    m_captureSession->setAudioInput(m_audioInput);
    m_captureSession->setRecorder(m_mediaRecorder);
    m_mediaRecorder->setQuality(QMediaRecorder::NormalQuality);
    connect(m_mediaRecorder, &QMediaRecorder::recorderStateChanged, this,
            &recorder::recorderStateChanged);
    connect(m_mediaRecorder, &QMediaRecorder::durationChanged, this, &recorder::durationChanged);
    connect(m_mediaRecorder, &QMediaRecorder::errorOccurred, this,
            [this](QMediaRecorder::Error, const QString &text) {
                logger::instance()->error(moduleName(this), QStringLiteral("audio recorder error"),
                                          text);
            });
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
    m_mediaRecorder->stop();
    if (!fileName.isEmpty())
        setFileName(fileName);
    // The file holds what its name says: the service takes sound uploads as WAV only.
    const bool wave = m_fileName.endsWith(QLatin1String(".wav"));
    QMediaFormat format(wave ? QMediaFormat::Wave : QMediaFormat::MP3);
    format.setAudioCodec(wave ? QMediaFormat::AudioCodec::Wave : QMediaFormat::AudioCodec::MP3);
    m_mediaRecorder->setMediaFormat(format);
    m_mediaRecorder->setOutputLocation(QUrl::fromLocalFile(m_fileName));
    m_mediaRecorder->record();
}

void recorder::stop()
{
    if (m_mediaRecorder)
        m_mediaRecorder->stop();
}

} // namespace zov
