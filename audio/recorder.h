#pragma once

#include <QMediaRecorder>
#include <QQuickItem>

class QAudioInput;
class QMediaCaptureSession;

namespace zov {

/*
 * The QML item ZOVRecorder: records the system's default microphone to a WAV file when the file
 * name ends in ".wav", otherwise to an MP3 file. Made on a
 * machine without a default input, it stays inactive (state Unknown, duration 0). Hiding or
 * showing the item ends a recording and clears the shown duration.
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

    QString fileName() const { return m_fileName; }
    void setFileName(const QString &fileName);
    // Whole seconds recorded; 0 while hidden or before a recording was asked for.
    int duration() const;
    State state() const;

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

private:
    QString m_fileName;
    QMediaCaptureSession *m_captureSession = nullptr;
    QMediaRecorder *m_mediaRecorder = nullptr;
    QAudioInput *m_audioInput = nullptr;
};

} // namespace zov
