#pragma once

#include <QAudioDevice>
#include <QMediaRecorder>
#include <QQuickItem>
#include <QTimer>

class QAudioInput;
class QMediaCaptureSession;

namespace zov {

/*
 * The QML item ZOVRecorder: records the system's default microphone to a WAV file when the file
 * name ends in ".wav", otherwise to an MP3 file. Made on a
 * machine without a default input, it stays inactive (state Unknown, duration 0). Hiding or
 * showing the item ends a recording and clears the shown duration.
 * A recording whose microphone sends no sound within soundWait, or no more sound for that long,
 * is started again on a fresh capture session, up to twice (the sound source of a capture session
 * may never start streaming, or stop, on a busy machine); without sound then either, it stops and
 * `failed` tells why. A capture that does not finish its file within a few seconds of being
 * stopped is left to go when it does: deleting it would wait for it for ever.
 */
class recorder : public QQuickItem
{
    Q_OBJECT
    Q_PROPERTY(QString fileName READ fileName WRITE setFileName NOTIFY fileNameChanged)
    Q_PROPERTY(int duration READ duration NOTIFY durationChanged)
    Q_PROPERTY(State state READ state NOTIFY recorderStateChanged)

public:
    enum State { Unknown = 0, Paused = 1, Recording = 2, Stopped = 3 };
    Q_ENUM(State)

    explicit recorder(QQuickItem *parent = nullptr);
    ~recorder() override;

    QString fileName() const { return m_fileName; }
    void setFileName(const QString &fileName);
    // Whole seconds recorded; 0 while hidden or before a recording was asked for.
    int duration() const;
    State state() const;
    // How long a recording may wait for sound; for tests.
    void setSoundWait(int milliseconds) { m_soundWait.setInterval(milliseconds); }

public slots:
    void start(const QString &fileName);
    void start() { start(QString()); }
    void stop();
    void reset() { stop(); }

signals:
    void fileNameChanged();
    void recorderStateChanged(QMediaRecorder::RecorderState state);
    // Milliseconds.
    void durationChanged(qlonglong duration);
    // A recording ended without sound; the message is for the user.
    void failed(const QString &message);

private:
    void record();
    void buildCapture();
    void stopCapture();
    void releaseCapture();
    void followState(QMediaRecorder::RecorderState state);
    void followDuration(qint64 duration);
    void noSound();
    void captureHangs();

    QString m_fileName;
    // The default input when the item was made; none leaves the item inactive.
    QAudioDevice m_microphone;
    // The microphone's capture; replaced when it sent no sound.
    QMediaCaptureSession *m_captureSession = nullptr;
    QMediaRecorder *m_mediaRecorder = nullptr;
    QAudioInput *m_audioInput = nullptr;
    // Runs while a recording is wanted, from its request and again from its last sound.
    QTimer m_soundWait;
    // Runs from a stop until the capture has finished its file.
    QTimer m_finishWait;
    // The length of the current capture's file, in milliseconds.
    qint64 m_lastDuration = 0;
    // Fresh captures the current recording has been started on since sound last arrived.
    int m_renewals = 0;
    // The capture sent no sound: the next recording gets a fresh one.
    bool m_renewCapture = false;
    // A recording waits for the one before to finish its file; the item shows it recording.
    bool m_recordPending = false;
};

} // namespace zov
