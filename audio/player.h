#pragma once

#include <QMediaPlayer>
#include <QQuickItem>

class QAudioOutput;

namespace zov {

/*
 * The QML item ZOVPlayer: plays voicemails, recordings and sound files on the Qt output that
 * matches the softphone output the user chose. Made on a machine without a default output, it
 * stays inactive (state Unknown, duration 0, its operations do nothing).
 */
class player : public QQuickItem
{
    Q_OBJECT
    Q_PROPERTY(QString fileName READ fileName WRITE setFileName NOTIFY fileNameChanged)
    Q_PROPERTY(int duration READ duration NOTIFY durationChanged)
    Q_PROPERTY(double progress READ progress NOTIFY progressChanged)
    Q_PROPERTY(State state READ state NOTIFY stateChanged)

public:
    enum State { Unknown = 0, Playing = 1, Stopped = 2, Paused = 3 };
    Q_ENUM(State)

    explicit player(QQuickItem *parent = nullptr);
    ~player() override;

    QString fileName() const { return m_fileName; }
    void setFileName(const QString &fileName);
    // Whole seconds; 0 while hidden.
    int duration() const;
    double progress() const;
    State state() const;

public slots:
    void play(const QString &fileName);
    void play() { play(QString()); }
    void pause();
    // Plays on from the current position; after the end there is nothing to play.
    void resume();
    void stop();
    // Milliseconds.
    void seek(int position);

signals:
    void fileNameChanged();
    void durationChanged();
    void progressChanged();
    void stateChanged();

private:
    void playbackStateChanged(QMediaPlayer::PlaybackState state);

    QString m_fileName;
    QMediaPlayer *m_mediaPlayer = nullptr;
    QAudioOutput *m_audioOutput = nullptr;
};

} // namespace zov
