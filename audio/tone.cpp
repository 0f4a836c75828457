#include "tone.h"

#include "logmodulename.h"
#include "soundoutput.h"

#include <QMediaDevices>
#include <QUrl>

namespace zov {

tone::tone(QObject *parent)
    : QObject(parent)
{
    connect(&m_effect, &QSoundEffect::playingChanged, this, &tone::playingChanged);
}

void tone::setSource(const QString &source)
{
    m_effect.stop();
    if (!source.isEmpty())
        m_effect.setSource(QUrl(source, QUrl::TolerantMode));
}

void tone::setLoopCount(int count)
{
    m_effect.stop();
    m_effect.setLoopCount(count);
}

void tone::setVolume(float volume)
{
    m_effect.setVolume(volume);
}

void tone::play(const QString &fileName, const QAudioDevice &device)
{
    m_effect.stop();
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

    if (m_effect.audioDevice() != output) {
        // The effect opens its output when its sound is ready, which for a sound already
        // loaded is at once: load it again after the device is set.
        m_effect.setAudioDevice(output);
        const QUrl current = m_effect.source();
        m_effect.setSource(QUrl());
        if (fileName.isEmpty())
            m_effect.setSource(current);
    }
    setSource(fileName);
    m_effect.play();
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
