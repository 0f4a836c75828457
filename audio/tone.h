#pragma once

#include "calltone.h"

#include <QAudioDevice>
#include <QObject>
#include <QSoundEffect>
#include <memory>

namespace zov {

/*
 * A short sound effect: ring and waiting tones of calls, notification sounds, the ring-tone
 * preview. Without a device it plays on the Qt output that matches the softphone output the
 * user chose (soundOutput). The effect is made at its first use: making one opens the sound
 * server connection, which the start of the program need not wait for.
 */
class tone : public QObject
{
    Q_OBJECT

public:
    explicit tone(QObject *parent = nullptr);

    // Stops; a non-empty text becomes the source, read as a URL.
    void setSource(const QString &source);
    QString source() const { return m_effect ? m_effect->source().toString() : QString(); }
    // Stops; -2 loops endlessly.
    void setLoopCount(int count);
    void setVolume(float volume);
    bool isPlaying() const { return m_effect && m_effect->isPlaying(); }
    // The output the effect plays on (null until a play chose one).
    QAudioDevice device() { return m_effect ? m_effect->audioDevice() : QAudioDevice(); }

public slots:
    // A null device plays on the output that matches the user's softphone output; without any
    // known softphone device nothing plays.
    void play(const QString &fileName, const QAudioDevice &device);
    void play(const QString &fileName) { play(fileName, QAudioDevice()); }
    void play() { play(QString(), QAudioDevice()); }
    void stop();

signals:
    void playingChanged();

private:
    QSoundEffect &effect();

    std::unique_ptr<QSoundEffect> m_effect;
};

/*
 * The ring and waiting tone of a call as a sound effect. A device id that no Qt output has
 * (or an empty one) leaves the choice to the tone.
 */
class callSoundTone : public callTone
{
public:
    void play(const QString &source, const QString &deviceId) override;
    void stop() override;
    bool isPlaying() const override { return m_asked; }
    QString source() const override { return m_tone.source(); }
    void setSource(const QString &source) override { m_tone.setSource(source); }
    void setVolume(float volume) override { m_tone.setVolume(volume); }
    void setLoopCount(int count) override { m_tone.setLoopCount(count); }

private:
    tone m_tone;
    // The effect reports playing only once its file is loaded; the call asks whether it was
    // started, so that it does not start it again meanwhile.
    bool m_asked = false;
};

} // namespace zov
