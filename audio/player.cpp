/*
 * Wraps a QMediaPlayer for the QML player item. The media player exists only if a default output
 * was present at construction, and every accessor and operation checks for it first. Each play
 * chooses the output again through soundOutput::choose, swaps in a fresh QAudioOutput, then loads
 * the file and starts. Reaching the stopped state clears the source.
 */
#include "player.h"

#include "logger.h"
#include "logmodulename.h"
#include "soundoutput.h"

#include <QAudioOutput>
#include <QMediaDevices>

namespace zov {

player::player(QQuickItem *parent)
    : QQuickItem(parent)
{
    // Duration reads 0 while hidden, so a change of visibility has to announce a new value.
    connect(this, &QQuickItem::visibleChanged, this, &player::durationChanged);
    if (QMediaDevices::defaultAudioOutput().isNull())
        return;
    m_mediaPlayer = new QMediaPlayer(this);
    connect(m_mediaPlayer, &QMediaPlayer::positionChanged, this, &player::progressChanged);
    connect(m_mediaPlayer, &QMediaPlayer::durationChanged, this, &player::durationChanged);
    connect(m_mediaPlayer, &QMediaPlayer::playbackStateChanged, this,
            &player::playbackStateChanged);
    connect(m_mediaPlayer, &QMediaPlayer::errorOccurred, this,
            [this](QMediaPlayer::Error, const QString &text) {
                logger::instance()->error(moduleName(this), QStringLiteral("media player error"),
                                          text);
            });
}

player::~player()
{
    // The output is made without a parent, so it is deleted here, after the media player has let
    // go of it.
    if (m_mediaPlayer)
        m_mediaPlayer->setAudioOutput(nullptr);
    delete m_audioOutput;
}

void player::setFileName(const QString &fileName)
{
    if (m_fileName == fileName)
        return;
    m_fileName = fileName;
    emit fileNameChanged();
}

int player::duration() const
{
    if (!m_mediaPlayer || !isVisible())
        return 0;
    // Milliseconds become whole seconds, truncated: 90500 ms gives 90.
    return int(m_mediaPlayer->duration() / 1000);
}

double player::progress() const
{
    // A zero or unknown duration would divide by zero; a position of 30000 in 120000 ms gives
    // 0.25.
    if (!m_mediaPlayer || m_mediaPlayer->duration() <= 0)
        return 0;
    return double(m_mediaPlayer->position()) / double(m_mediaPlayer->duration());
}

player::State player::state() const
{
    if (!m_mediaPlayer)
        return Unknown;
    switch (m_mediaPlayer->playbackState()) {
    case QMediaPlayer::PlayingState:
        return Playing;
    case QMediaPlayer::PausedState:
        return Paused;
    case QMediaPlayer::StoppedState:
        break;
    }
    return Stopped;
}

void player::play(const QString &fileName)
{
    if (!m_mediaPlayer)
        return;
    const auto output = soundOutput::choose(moduleName(this), true);
    // When no softphone device is known, nothing plays and the previous output stays in place.
    if (!output)
        return;
    // The player is detached before the deletion, so it never holds a deleted output.
    m_mediaPlayer->setAudioOutput(nullptr);
    delete m_audioOutput;
    m_audioOutput = new QAudioOutput(*output);
    m_mediaPlayer->setAudioOutput(m_audioOutput);

    m_mediaPlayer->stop();
    // An empty name plays the current file again.
    if (!fileName.isEmpty())
        setFileName(fileName);
    m_mediaPlayer->setSource(QUrl::fromLocalFile(m_fileName));
    m_mediaPlayer->play();
}

void player::pause()
{
    if (m_mediaPlayer)
        m_mediaPlayer->pause();
}

void player::resume()
{
    if (m_mediaPlayer)
        m_mediaPlayer->play();
}

void player::stop()
{
    if (m_mediaPlayer)
        m_mediaPlayer->stop();
}

void player::seek(int position)
{
    if (m_mediaPlayer && m_mediaPlayer->isSeekable() && !m_fileName.isEmpty())
        m_mediaPlayer->setPosition(position);
}

void player::playbackStateChanged(QMediaPlayer::PlaybackState state)
{
    // At the end (or a stop) the source goes, so that resuming plays nothing until the next
    // play sets it again.
    if (state == QMediaPlayer::StoppedState) {
        m_mediaPlayer->stop();
        m_mediaPlayer->setSource(QUrl());
    }
    emit stateChanged();
}

} // namespace zov
