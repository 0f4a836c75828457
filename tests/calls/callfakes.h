/*
 * Test doubles for the calls code. fakeNotifier appends each notification shown and each id
 * removed to public lists, and reports a window-active flag that tests set. fakeTone keeps the
 * last source, device id, volume and loop count with a playing flag, and can count its starts in
 * an int owned by the caller. Tests read these public fields directly after the code under test
 * has run.
 */
#pragma once

#include "calltone.h"
#include "notifier.h"

#include <QJsonObject>
#include <QStringList>

namespace zov::test {

// The desktop side as the calls see it: it records notifications and says whether the window
// is active.
class fakeNotifier : public notifier
{
public:
    // One notification exactly as passed to showNotification.
    struct shown
    {
        QString id;
        QString type;
        int timeout = 0;
        QJsonObject data;
    };

    void showNotification(QString id, const QString &type, int timeout,
                          const QJsonObject &data) override
    {
        notifications.append({id, type, timeout, data});
    }
    void removeNotification(const QString &id) override { removed.append(id); }
    void raiseAndActivate() override {}
    bool isWindowActive() const override { return windowActive; }

    QList<shown> notifications;
    QStringList removed;
    bool windowActive = false;
};

// A call's tone that records what it plays; `plays` counts every start.
class fakeTone : public callTone
{
public:
    // The counter is not owned and must outlive the tone; null means starts are not counted.
    explicit fakeTone(int *plays = nullptr)
        : m_plays(plays)
    {}
    // Each start overwrites the source and device and bumps the counter, even if the tone is
    // already playing.
    void play(const QString &source, const QString &deviceId) override
    {
        m_source = source;
        device = deviceId;
        m_playing = true;
        if (m_plays)
            ++*m_plays;
    }
    // Stopping keeps the source and device so a test can inspect the last start.
    void stop() override { m_playing = false; }
    bool isPlaying() const override { return m_playing; }
    QString source() const override { return m_source; }
    void setSource(const QString &source) override { m_source = source; }
    void setVolume(float value) override { volume = value; }
    void setLoopCount(int count) override { loops = count; }

    QString device;
    float volume = 0;
    int loops = 0;

private:
    int *m_plays = nullptr;
    QString m_source;
    bool m_playing = false;
};

} // namespace zov::test
