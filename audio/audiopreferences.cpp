/*
 * Applies the local user's audio preferences to the softphone, the busylight and the two device
 * lists the UI chooses from. start must come first: it stores the softphone and the busylight,
 * runs initSip once the connection is up and a local user is selected, and runs setUpDevices once
 * the softphone is initialized. After that, device changes reported by QMediaDevices, or seen by a
 * one-second poll, restart a three-second single-shot timer that refreshes both lists. Each
 * rebuild selects the saved device, else the default, moves the selected call to it, and may
 * notify the user through announce.
 */
#include "audiopreferences.h"

#include "audio.h"
#include "audiodevice.h"
#include "busylight.h"
#include "call.h"
#include "connectionmanager.h"
#include "contact.h"
#include "models.h"
#include "notifications.h"
#include "notifier.h"
#include "settings.h"
#include "sip.h"
#include "user.h"
#include "utility.h"

#include <QAudioDevice>
#include <QJsonArray>
#include <QJsonObject>
#include <QUrl>

namespace zov {

namespace {

// Returns null when no local user is selected.
zovPref::audio *localAudio(settings &store)
{
    const auto user = store.selectedUserLocal();
    return user ? user->audio() : nullptr;
}

// Moves a call's microphone or speaker to a device. The call does so only for a softphone leg,
// and only once it knows how (a call of an older build lacks the request and stays put).
void moveCall(const QSharedPointer<call> &selected, const char *request, int deviceId)
{
    if (!selected)
        return;
    const QByteArray signature = QByteArray(request) + "(QString)";
    if (selected->metaObject()->indexOfMethod(signature.constData()) < 0)
        return;
    QMetaObject::invokeMethod(selected.data(), request, Qt::DirectConnection,
                              Q_ARG(QString, QString::number(deviceId)));
}

} // namespace

audioPreferences::audioPreferences(const services &uses, QObject *parent)
    : QObject(parent)
    , m_uses(uses)
{
    // As a single-shot timer, each new change signal restarts it, so a burst of device changes
    // leads to one refresh three seconds after the last one.
    m_refreshTimer.setSingleShot(true);
    m_refreshTimer.setInterval(std::chrono::milliseconds(3000));
    connect(&m_refreshTimer, &QTimer::timeout, this, &audioPreferences::requestRefreshAudioDevices);
    connect(&m_ringTone, &tone::playingChanged, this, &audioPreferences::isRingTonePlayingChanged);
    // The poll interval; watchDevices compares snapshots on each tick.
    m_deviceWatch.setInterval(std::chrono::milliseconds(1000));
    connect(&m_deviceWatch, &QTimer::timeout, this, &audioPreferences::watchDevices);
}

void audioPreferences::start(zov::sip &softphone, zov::busylight &light)
{
    m_sip = &softphone;
    m_busylight = &light;
    connect(&m_uses.registry, &models::ownUserChanged, this, &audioPreferences::ownUserChanged);
    // Hooks the own user present at start; later changes come through ownUserChanged.
    ownUserChanged();
    // The softphone set-up needs both a connection and a local user. UniqueConnection keeps a
    // repeated start from hooking connectedChanged twice.
    if (m_uses.connections.connected())
        localUserSelected();
    else
        connect(&m_uses.connections, &connectionManager::connectedChanged, this,
                &audioPreferences::localUserSelected, Qt::UniqueConnection);

    connect(&softphone, &sip::audioDevicesListRefreshed, this,
            &audioPreferences::sipAudioDevicesListRefresh, Qt::UniqueConnection);
    // Device set-up needs an initialized softphone; the single-shot connection runs it once.
    if (softphone.isInitialized())
        setUpDevices();
    else
        connect(&softphone, &sip::initialized, this, &audioPreferences::setUpDevices,
                Qt::SingleShotConnection);
}

void audioPreferences::localUserSelected()
{
    // m_sipSetUpDone makes initSip run at most once per object, whatever triggers this.
    if (!m_uses.connections.connected() || m_sipSetUpDone || !m_sip)
        return;
    if (!m_uses.store.selectedUserLocal()) {
        // Only one wait on selectedUserLocalChanged is kept; it is dropped below once a user is
        // found.
        if (!m_localUserWait)
            m_localUserWait = connect(&m_uses.store, &settings::selectedUserLocalChanged, this,
                                      &audioPreferences::localUserSelected);
        return;
    }
    disconnect(m_localUserWait);
    m_sipSetUpDone = true;
    initSip();
}

void audioPreferences::initSip()
{
    // This is reached only after localUserSelected has found a selected local user.
    zovPref::audio *audio = localAudio(m_uses.store);
    sip &softphone = *m_sip;
    // The busy and ringing tones are always on, while the ring, waiting and disconnect tones
    // follow the preferences.
    softphone.enableBusyTone(true);
    softphone.enableRingTone(audio->playRingTone());
    softphone.enableRingingTone(true);
    softphone.enableWaitingTone(audio->playWaitingTone());
    softphone.enableDisconnectTone(audio->playDisconnectTone());

    const QString tones = utility::assetsDir() + QStringLiteral("/tones/");
    softphone.setWaitingToneFile(tones + QStringLiteral("callWaitingTone.wav"));
    softphone.setDisconnectToneFile(tones + QStringLiteral("callDisconnectTone.wav"));
    softphone.setRingToneFile(audio->ringToneFile());
    softphone.setRingingToneFile(tones + QStringLiteral("callOutgoingTone.wav"));
    softphone.setBusyToneFile(tones + QStringLiteral("callBusyTone.wav"));

    softphone.setMicrophoneDefaultLevel(float(audio->microphoneLevel()));
    softphone.setSpeakerDefaultLevel(float(audio->speakerLevel()));

    // Each lambda keeps the softphone in step with later preference changes. With the softphone as
    // context, the connection ends when the softphone is destroyed.
    connect(audio, &zovPref::audio::microphoneLevelChanged, &softphone,
            [audio, &softphone] { softphone.setMicrophoneDefaultLevel(float(audio->microphoneLevel())); });
    connect(audio, &zovPref::audio::speakerLevelChanged, &softphone,
            [audio, &softphone] { softphone.setSpeakerDefaultLevel(float(audio->speakerLevel())); });
    // The ring-tone level drives only the preview player m_ringTone, not the softphone.
    connect(audio, &zovPref::audio::ringToneSoundLevelChanged, this,
            [this, audio] { m_ringTone.setVolume(float(audio->ringToneSoundLevel())); });
    connect(audio, &zovPref::audio::playDisconnectToneChanged, &softphone,
            [audio, &softphone] { softphone.enableDisconnectTone(audio->playDisconnectTone()); });
    connect(audio, &zovPref::audio::playWaitingToneChanged, &softphone,
            [audio, &softphone] { softphone.enableWaitingTone(audio->playWaitingTone()); });
    connect(audio, &zovPref::audio::playRingToneChanged, &softphone,
            [audio, &softphone] { softphone.enableRingTone(audio->playRingTone()); });
    connect(audio, &zovPref::audio::ringToneFileChanged, &softphone,
            [audio, &softphone] { softphone.setRingToneFile(audio->ringToneFile()); });

    connect(audio, &zovPref::audio::useBusylightChanged, this,
            &audioPreferences::useBusylightChanged);
    // The lamp is started here only when the preference is on; later toggles go through
    // useBusylightChanged.
    if (audio->useBusylight() && m_busylight) {
        m_busylight->initialize();
        showOwnPresence();
    }
}

void audioPreferences::useBusylightChanged()
{
    zovPref::audio *audio = localAudio(m_uses.store);
    if (!audio || !m_busylight)
        return;
    if (audio->useBusylight()) {
        m_busylight->initialize();
        showOwnPresence();
    } else {
        // A light left on its last colour would tell colleagues a state that no longer holds.
        m_busylight->resetLights();
        m_busylight->closeDevices();
    }
}

void audioPreferences::setUpDevices()
{
    // m_devicesSetUp makes this run once.
    if (m_devicesSetUp || !m_sip)
        return;
    m_devicesSetUp = true;
    // The softphone's list arrives later, through audioDevicesListRefreshed into
    // sipAudioDevicesListRefresh; the Qt list is rebuilt at once.
    m_sip->refreshAudioDevices();
    qtAudioDevicesListRefresh();
    // Seeding the last announced names with the saved ones keeps announce silent when the saved
    // device itself is picked.
    if (zovPref::audio *audio = localAudio(m_uses.store)) {
        m_lastName[int(kind::input)] = audio->inputDeviceName();
        m_lastName[int(kind::output)] = audio->outputDeviceName();
    }
    m_mediaDevices = std::make_unique<QMediaDevices>();
    connect(m_mediaDevices.get(), &QMediaDevices::audioInputsChanged, &m_refreshTimer,
            qOverload<>(&QTimer::start));
    connect(m_mediaDevices.get(), &QMediaDevices::audioOutputsChanged, &m_refreshTimer,
            qOverload<>(&QTimer::start));
    // This is the first snapshot that watchDevices compares against.
    m_systemDevices = systemDevices();
    m_deviceWatch.start();
}

QStringList audioPreferences::systemDevices()
{
    QStringList seen;
    // Each entry is "in " or "out ", then the id, a space and the description. The lists are
    // compared whole, so a reordering also counts as a change.
    for (const QAudioDevice &input : QMediaDevices::audioInputs())
        seen << QStringLiteral("in ") + QString::fromUtf8(input.id()) + QLatin1Char(' ') +
                    input.description();
    for (const QAudioDevice &output : QMediaDevices::audioOutputs())
        seen << QStringLiteral("out ") + QString::fromUtf8(output.id()) + QLatin1Char(' ') +
                    output.description();
    return seen;
}

void audioPreferences::watchDevices()
{
    QStringList now = systemDevices();
    // An unchanged snapshot does nothing; any difference starts the same debounced refresh as a
    // QMediaDevices signal.
    if (now == m_systemDevices)
        return;
    m_systemDevices = std::move(now);
    m_refreshTimer.start();
}

void audioPreferences::requestRefreshAudioDevices()
{
    if (m_sip)
        m_sip->refreshAudioDevices();
    qtAudioDevicesListRefresh();
}

// Saved devices are matched by name, and the first input or output with that name wins. Otherwise
// the default flagged by the softphone is used, the last flagged one winning, else
// defaultCaptureId or defaultPlaybackId. Example: saved input "Headset" with devices 0 "Mic"
// (default) and 3 "Headset" selects 3 as saved; without "Headset" it selects 0 as default.
void audioPreferences::sipAudioDevicesListRefresh(const QJsonArray &devices)
{
    QString savedInput;
    QString savedOutput;
    if (zovPref::audio *audio = localAudio(m_uses.store)) {
        savedInput = audio->inputDeviceName();
        savedOutput = audio->outputDeviceName();
    }
    list *listed = m_uses.registry.audioDevices();
    QList<list::itemPtr> items;
    int foundInput = 0;
    int foundOutput = 0;
    bool inputFound = false;
    bool outputFound = false;
    int defaultInput = defaultCaptureId;
    int defaultOutput = defaultPlaybackId;
    for (const QJsonValue &value : devices) {
        auto device = QSharedPointer<audioDevice>::create();
        device->parseFromJSON(value.toObject());
        items << device;
        const int id = device->id().toInt();
        if (!inputFound && device->isInput() && device->name() == savedInput) {
            inputFound = true;
            foundInput = id;
        }
        if (!outputFound && device->isOutput() && device->name() == savedOutput) {
            outputFound = true;
            foundOutput = id;
        }
        if (device->isDefaultInput())
            defaultInput = id;
        if (device->isDefaultOutput())
            defaultOutput = id;
    }
    // Device items do not merge a newer copy of themselves: the list is rebuilt.
    listed->clear();
    listed->update(items);

    // announce runs before setSelectedInputDeviceId, so it still sees the previous selection as
    // current.
    const int input = inputFound ? foundInput : defaultInput;
    announce(kind::input, QString::number(input), !inputFound);
    // The softphone default changes first, then the setter moves the selected call.
    if (m_sip)
        m_sip->setDefaultMicrophone(input);
    setSelectedInputDeviceId(input);

    const int output = outputFound ? foundOutput : defaultOutput;
    announce(kind::output, QString::number(output), !outputFound);
    if (m_sip)
        m_sip->setDefaultSpeaker(output);
    setSelectedOutputDeviceId(output);

    emit updateAudioDevices();
}

// For the Qt ring list, the order of choice is the saved id, then the first default output, then
// the first output, and with no outputs the empty id.
void audioPreferences::qtAudioDevicesListRefresh()
{
    const zovPref::audio *audio = localAudio(m_uses.store);
    const QString saved = audio ? audio->qtRingDeviceId() : QString();
    QList<list::itemPtr> items;
    bool savedFound = false;
    QString defaultId;
    bool haveDefault = false;
    for (const QAudioDevice &output : QMediaDevices::audioOutputs()) {
        auto device = QSharedPointer<audioDevice>::create();
        device->parseFromAudioDeviceInfo(output, true);
        items << device;
        if (device->id() == saved)
            savedFound = true;
        if (output.isDefault() && !haveDefault) {
            haveDefault = true;
            defaultId = device->id();
        }
    }
    list *listed = m_uses.registry.qtRingAudioDevices();
    listed->clear();
    listed->update(items);

    if (savedFound) {
        announce(kind::ring, saved, false);
        setSelectedQtRingDeviceId(saved);
    } else if (haveDefault) {
        announce(kind::ring, defaultId, true);
        setSelectedQtRingDeviceId(defaultId);
    } else if (!items.isEmpty()) {
        announce(kind::ring, items.constFirst()->id(), false);
        setSelectedQtRingDeviceId(items.constFirst()->id());
    } else {
        setSelectedQtRingDeviceId(QString());
    }
    emit updateAudioDevices();
}

// The name comes from the freshly rebuilt list and is empty when the id is not listed.
void audioPreferences::announce(kind what, const QString &id, bool isDefault)
{
    const list *from = what == kind::ring ? m_uses.registry.qtRingAudioDevices()
                                          : m_uses.registry.audioDevices();
    const auto device = from->find(id).objectCast<audioDevice>();
    const QString name = device ? device->name() : QString();

    const auto shared = m_uses.store.selectedUserShared();
    // With device notifications off, nothing is shown or remembered for any kind.
    if (!shared || !shared->notifications()->audioDevicesChanges())
        return;
    const int slot = int(what);
    // std::exchange returns the old flag and sets it, so the first announcement of each kind is
    // always silent.
    const bool first = !std::exchange(m_announcedOnce[slot], true);
    const QString current = what == kind::input    ? QString::number(m_selectedInputDeviceId)
                            : what == kind::output ? QString::number(m_selectedOutputDeviceId)
                                                   : m_selectedQtRingDeviceId;
    // No notice is shown when the id is already selected, when the name matches the last announced
    // or saved one, or for the ring kind before any ring device was selected.
    if (first || id == current || name == m_lastName[slot] ||
        (what == kind::ring && m_selectedQtRingDeviceId.isEmpty()))
        return;

    QString title;
    switch (what) {
    case kind::input:
        title = isDefault ? tr("Input device changed (default)") : tr("Input device changed (saved)");
        break;
    case kind::output:
        title = isDefault ? tr("Output device changed (default)")
                          : tr("Output device changed (saved)");
        break;
    case kind::ring:
        title = isDefault ? tr("Ring device changed (default)") : tr("Ring device changed (saved)");
        break;
    }
    // This array is indexed by int(what), like m_announcedOnce and m_lastName, so its order must
    // follow the kind values.
    static const QString prefixes[] = {QStringLiteral("deviceInput_"),
                                       QStringLiteral("deviceOutput_"),
                                       QStringLiteral("deviceRing_")};
    m_uses.desktop.showNotification(prefixes[slot] + id, QStringLiteral("default"), 7000,
                                    QJsonObject{{QStringLiteral("itemId"), QString()},
                                                {QStringLiteral("itemType"),
                                                 QStringLiteral("notification")},
                                                {QStringLiteral("headerText"), title},
                                                {QStringLiteral("subHeaderText"), name},
                                                {QStringLiteral("iconName"),
                                                 QStringLiteral("info.svg")},
                                                {QStringLiteral("buttonName"), QString()}});
    // Remembering the name keeps a later refresh that picks the same device silent.
    m_lastName[slot] = name;
}

void audioPreferences::setSelectedInputDeviceId(int id)
{
    if (m_selectedInputDeviceId != id) {
        m_selectedInputDeviceId = id;
        emit selectedInputDeviceIdChanged();
    }
    // The call is moved even when the id is unchanged, so a call selected after a refresh still
    // follows the device.
    moveCall(m_uses.registry.selectedCall(), "setMicrophone", id);
}

void audioPreferences::setSelectedOutputDeviceId(int id)
{
    if (m_selectedOutputDeviceId != id) {
        m_selectedOutputDeviceId = id;
        emit selectedOutputDeviceIdChanged();
    }
    moveCall(m_uses.registry.selectedCall(), "setSpeakers", id);
}

// The softphone ring device is only stored and signalled; no call is moved.
void audioPreferences::setSelectedRingDeviceId(int id)
{
    if (m_selectedRingDeviceId == id)
        return;
    m_selectedRingDeviceId = id;
    emit selectedRingDeviceIdChanged();
}

void audioPreferences::setSelectedQtRingDeviceId(const QString &id)
{
    if (m_selectedQtRingDeviceId == id)
        return;
    m_selectedQtRingDeviceId = id;
    emit selectedQtRingDeviceIdChanged();
}

void audioPreferences::qmlSetDefaultInputAudioDevice(const QString &deviceId)
{
    // Only a listed input device is accepted; any other id is ignored.
    const auto device = m_uses.registry.audioDevices()->find(deviceId).objectCast<audioDevice>();
    if (!device || !device->isInput())
        return;
    const int id = deviceId.toInt();
    if (m_sip)
        m_sip->setDefaultMicrophone(id);
    // The preference keeps the name, which sipAudioDevicesListRefresh matches against on each
    // rebuild.
    if (zovPref::audio *audio = localAudio(m_uses.store))
        audio->setInputDeviceName(device->name());
    setSelectedInputDeviceId(id);
}

void audioPreferences::qmlSetDefaultOutputAudioDevice(const QString &deviceId)
{
    // Only a listed output device is accepted; any other id is ignored.
    const auto device = m_uses.registry.audioDevices()->find(deviceId).objectCast<audioDevice>();
    if (!device || !device->isOutput())
        return;
    const int id = deviceId.toInt();
    if (m_sip)
        m_sip->setDefaultSpeaker(id);
    if (zovPref::audio *audio = localAudio(m_uses.store))
        audio->setOutputDeviceName(device->name());
    setSelectedOutputDeviceId(id);
}

void audioPreferences::qmlSetDefaultRingAudioDevice(const QString &deviceId)
{
    // No check against the list is made here; a string that is no number gives 0.
    const int id = deviceId.toInt();
    if (zovPref::audio *audio = localAudio(m_uses.store))
        audio->setRingDeviceId(id);
    setSelectedRingDeviceId(id);
}

void audioPreferences::qmlSetDefaultQtRingAudioDevice(const QString &deviceId)
{
    if (zovPref::audio *audio = localAudio(m_uses.store))
        audio->setQtRingDeviceId(deviceId);
    setSelectedQtRingDeviceId(deviceId);
}

void audioPreferences::qmlPlayRingTone(const QString &fileName)
{
    // Stopping first means a new preview replaces any one still playing.
    m_ringTone.stop();
    QAudioDevice device = QMediaDevices::defaultAudioOutput();
    // The selected Qt ring device is used when it is listed, else the system default output.
    for (const QAudioDevice &output : QMediaDevices::audioOutputs()) {
        if (QString::fromUtf8(output.id()) == m_selectedQtRingDeviceId) {
            device = output;
            break;
        }
    }
    QString file = fileName;
    // An empty name plays the preference's ring tone.
    if (file.isEmpty()) {
        if (const zovPref::audio *audio = localAudio(m_uses.store))
            file = audio->ringToneFile();
    }
    // One loop only: this is a preview, not ringing.
    m_ringTone.setLoopCount(1);
    m_ringTone.play(QUrl::fromLocalFile(file).toString(), device);
}

void audioPreferences::ownUserChanged()
{
    // Only the own user of now lights the lamp: an earlier own user's hook goes.
    disconnect(m_ownUserHook);
    // Without an own user, no hook is made and the lamp keeps its state until the next change.
    if (const auto own = m_uses.registry.ownUser())
        m_ownUserHook = connect(own.data(), &contact::dataChanged, this,
                                &audioPreferences::showOwnPresence);
}

void audioPreferences::showOwnPresence()
{
    const zovPref::audio *audio = localAudio(m_uses.store);
    const auto own = m_uses.registry.ownUser();
    // This does nothing unless the busylight preference is on and both an own user and a lamp
    // exist.
    if (!audio || !audio->useBusylight() || !own || !m_busylight)
        return;
    m_busylight->setState(busylight::stateForStatus(own->status()));
}

} // namespace zov
