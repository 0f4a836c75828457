#pragma once

#include <QString>

#include <functional>
#include <memory>

namespace zov {

/*
 * What a call needs of its ring and waiting sound: a looped sound effect on a named output
 * device. The softphone's sound item implements it; until one is handed in, a call keeps a
 * silent tone that only remembers what it was asked.
 */
class callTone
{
public:
    virtual ~callTone() = default;

    // Plays the file (a local-file URL) on the output device with that id; an empty id means
    // the default output.
    virtual void play(const QString &source, const QString &deviceId) = 0;
    virtual void stop() = 0;
    virtual bool isPlaying() const = 0;
    virtual QString source() const = 0;
    virtual void setSource(const QString &source) = 0;
    virtual void setVolume(float volume) = 0;
    // -2 loops endlessly.
    virtual void setLoopCount(int count) = 0;
};

using callToneFactory = std::function<std::unique_ptr<callTone>()>;

// The tone of a call that has no sound item: it plays nothing and says so.
class silentTone : public callTone
{
public:
    void play(const QString &source, const QString &) override
    {
        m_source = source;
        m_playing = true;
    }
    void stop() override { m_playing = false; }
    bool isPlaying() const override { return m_playing; }
    QString source() const override { return m_source; }
    void setSource(const QString &source) override { m_source = source; }
    void setVolume(float) override {}
    void setLoopCount(int) override {}

private:
    QString m_source;
    bool m_playing = false;
};

} // namespace zov
