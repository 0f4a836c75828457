#include "tone.h"

#include "logmodulename.h"
#include "soundoutput.h"

#include <QMediaDevices>
#include <QUrl>

namespace zov {

tone::tone(QObject *parent)
    : QObject(parent)
{
}

QSoundEffect &tone::effect()
{
    if (!m_effect) {
        m_effect = std::make_unique<QSoundEffect>();
        connect(m_effect.get(), &QSoundEffect::playingChanged, this, &tone::playingChanged);
    }
    return *m_effect;
}

void tone::stop()
{
    if (m_effect)
        m_effect->stop();
}

void tone::setSource(const QString &source)
{
    stop();
    if (!source.isEmpty())
        effect().setSource(QUrl(source, QUrl::TolerantMode));
}

void tone::setLoopCount(int count)
{
    stop();
    effect().setLoopCount(count);
}

void tone::setVolume(float volume)
{
    effect().setVolume(volume);
}

void tone::play(const QString &fileName, const QAudioDevice &device)
{
    stop();
    // A machine without any output has nothing to play on (and the effect would open one).
    if (QMediaDevices::audioOutputs().isEmpty())
        return;
    QAudioDevice output = device;
    if (output.isNull()) {
        const auto chosen = soundOutput::choose(moduleName(this));
        if (!chosen) {
            setSource(fileName);
            return;
        }
        output = *chosen;
    }

    QSoundEffect &played = effect();
    if (played.audioDevice() != output) {
        // The effect opens its output when its sound is ready, which for a sound already
        // loaded is at once: load it again after the device is set.
        played.setAudioDevice(output);
        const QUrl current = played.source();
        played.setSource(QUrl());
        if (fileName.isEmpty())
            played.setSource(current);
    }
    setSource(fileName);
    played.play();
}

void callSoundTone::play(const QString &source, const QString &deviceId)
{
    QAudioDevice device;
    if (!deviceId.isEmpty()) {
        for (const QAudioDevice &output : QMediaDevices::audioOutputs()) {
            if (QString::fromUtf8(output.id()) == deviceId) {
                device = output;
                break;
            }
        }
    }
    m_asked = true;
    m_tone.play(source, device);
}

void callSoundTone::stop()
{
    m_asked = false;
    m_tone.stop();
}

} // namespace zov
