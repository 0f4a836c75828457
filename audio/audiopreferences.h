#pragma once

#include "tone.h"

#include <QMediaDevices>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <chrono>
#include <memory>

class QJsonArray;

namespace zov {

class busylight;
class connectionManager;
class models;
class notifier;
class settings;
class sip;

/*
 * The user's audio choices at work. It keeps the registry's device lists in step with the
 * machine (the softphone's devices on every list the SIP engine reports, Qt's outputs for
 * ringing, both again 3 s after the last of a burst of system device changes), selects the saved
 * device by name or else the system default, tells of a changed device in a tray notification,
 * hands the local user's tone switches, tone files and levels to the SIP engine once per run and
 * follows their changes, plays the ring-tone preview and lights the busy light with the own
 * user's presence.
 */
class audioPreferences : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isRingTonePlaying READ isRingTonePlaying NOTIFY isRingTonePlayingChanged)
    Q_PROPERTY(int selectedInputDeviceId READ selectedInputDeviceId WRITE setSelectedInputDeviceId
                   NOTIFY selectedInputDeviceIdChanged)
    Q_PROPERTY(int selectedOutputDeviceId READ selectedOutputDeviceId WRITE
                   setSelectedOutputDeviceId NOTIFY selectedOutputDeviceIdChanged)
    Q_PROPERTY(int selectedRingDeviceId READ selectedRingDeviceId WRITE setSelectedRingDeviceId
                   NOTIFY selectedRingDeviceIdChanged)
    Q_PROPERTY(QString selectedQtRingDeviceId READ selectedQtRingDeviceId WRITE
                   setSelectedQtRingDeviceId NOTIFY selectedQtRingDeviceIdChanged)

public:
    struct services
    {
        models &registry;
        zov::settings &store;
        connectionManager &connections;
        notifier &desktop;
    };

    // The SIP engine's default devices: the ids that stand for "the system's default".
    static constexpr int defaultCaptureId = -1;
    static constexpr int defaultPlaybackId = -2;

    explicit audioPreferences(const services &uses, QObject *parent = nullptr);

    // Joins the softphone and the busy light, which the application builds around the
    // registries: from here on the manager follows the session, the devices and the own user.
    void start(zov::sip &softphone, zov::busylight &light);
    // How long a burst of system device changes must be quiet before the lists are read again.
    void setRefreshDelay(std::chrono::milliseconds delay) { m_refreshTimer.setInterval(delay); }
    // How often the system's device lists are compared with the last ones seen.
    void setDeviceWatchInterval(std::chrono::milliseconds interval)
    {
        m_deviceWatch.setInterval(interval);
    }

    bool isRingTonePlaying() const { return m_ringTone.isPlaying(); }
    int selectedInputDeviceId() const { return m_selectedInputDeviceId; }
    // Also moves the selected call's microphone to the device.
    void setSelectedInputDeviceId(int id);
    int selectedOutputDeviceId() const { return m_selectedOutputDeviceId; }
    // Also moves the selected call's speaker to the device.
    void setSelectedOutputDeviceId(int id);
    int selectedRingDeviceId() const { return m_selectedRingDeviceId; }
    void setSelectedRingDeviceId(int id);
    QString selectedQtRingDeviceId() const { return m_selectedQtRingDeviceId; }
    void setSelectedQtRingDeviceId(const QString &id);

public slots:
    // The user's choices in the audio page; an id the matching list does not hold is ignored.
    void qmlSetDefaultInputAudioDevice(const QString &deviceId);
    void qmlSetDefaultOutputAudioDevice(const QString &deviceId);
    void qmlSetDefaultRingAudioDevice(const QString &deviceId);
    void qmlSetDefaultQtRingAudioDevice(const QString &deviceId);
    // Plays the file (else the saved ring tone) once on the chosen ring device.
    void qmlPlayRingTone(const QString &fileName);
    void qmlPlayRingTone() { qmlPlayRingTone(QString()); }
    void qmlStopRingTone() { m_ringTone.stop(); }

    // The session came up or a local user was selected: the one-time hand-over to the SIP
    // engine runs once both are there.
    void localUserSelected();
    // A device list of the SIP engine: the softphone devices and their selection.
    void sipAudioDevicesListRefresh(const QJsonArray &devices);
    // Qt's outputs: the ring devices and their selection.
    void qtAudioDevicesListRefresh();

signals:
    void isRingTonePlayingChanged();
    // A device list was rebuilt and the selections follow it.
    void updateAudioDevices();
    void selectedInputDeviceIdChanged();
    void selectedOutputDeviceIdChanged();
    void selectedRingDeviceIdChanged();
    void selectedQtRingDeviceIdChanged();

private:
    enum class kind { input, output, ring };

    void initSip();
    void setUpDevices();
    void requestRefreshAudioDevices();
    // The system's inputs and outputs now, by id and description.
    static QStringList systemDevices();
    void watchDevices();
    // Tells of the device about to be selected, unless nothing changes for the user.
    void announce(kind what, const QString &id, bool isDefault);
    void ownUserChanged();
    void showOwnPresence();
    void useBusylightChanged();

    services m_uses;
    QPointer<zov::sip> m_sip;
    QPointer<zov::busylight> m_busylight;
    bool m_sipSetUpDone = false;
    bool m_devicesSetUp = false;
    tone m_ringTone;
    // Made with the device set-up: making it opens the sound server connection, which the
    // start of the program need not wait for.
    std::unique_ptr<QMediaDevices> m_mediaDevices;
    QTimer m_refreshTimer;
    // Qt 6.4 on Linux keeps its device lists up to date but does not signal the changes: the
    // lists are compared on this timer, and a difference counts as a change.
    QTimer m_deviceWatch;
    QStringList m_systemDevices;
    int m_selectedInputDeviceId = defaultCaptureId;
    int m_selectedOutputDeviceId = defaultPlaybackId;
    int m_selectedRingDeviceId = defaultPlaybackId;
    QString m_selectedQtRingDeviceId;
    QString m_lastName[3];
    bool m_announcedOnce[3] = {false, false, false};
    QMetaObject::Connection m_ownUserHook;
    QMetaObject::Connection m_localUserWait;
};

} // namespace zov
