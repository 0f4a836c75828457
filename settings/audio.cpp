/*
 * Implements the audio settings item. The constructor points both tone files at the bundled tones.
 * Each setter hands its member, the new value and that property's own change signal to assign.
 * parseFromJSON and toJSON move the same eighteen keys between the members and a JSON object.
 * Loading writes members directly and announces itself with a single dataChanged, and a stored
 * tone file replaces the current one only when that file is still on disk.
 */
#include "audio.h"

#include "utility.h"

#include <QFileInfo>

namespace zovPref {

// Only the two tone paths need code here, because every other member takes its in-class default.
// Building them on the assets directory makes them the fallback whenever readToneFile rejects a
// stored path.
audio::audio()
    : m_ringToneFile(zov::utility::assetsDir() + QStringLiteral("/tones/callIncomingTone.wav"))
    , m_waitingToneFile(zov::utility::assetsDir() + QStringLiteral("/tones/callWaitingTone.wav"))
{}

// Every setter below has this shape. The pointer to the property's own signal ties each write to
// the NOTIFY signal named for that property in the header.
void audio::setInputDeviceName(const QString &name)
{
    assign(m_inputDeviceName, name, &audio::inputDeviceNameChanged);
}

void audio::setOutputDeviceName(const QString &name)
{
    assign(m_outputDeviceName, name, &audio::outputDeviceNameChanged);
}

void audio::setRingDeviceId(int id)
{
    assign(m_ringDeviceId, id, &audio::ringDeviceIdChanged);
}

void audio::setQtRingDeviceId(const QString &id)
{
    assign(m_qtRingDeviceId, id, &audio::qtRingDeviceIdChanged);
}

void audio::setPlayDisconnectTone(bool on)
{
    assign(m_playDisconnectTone, on, &audio::playDisconnectToneChanged);
}

void audio::setPlayWaitingTone(bool on)
{
    assign(m_playWaitingTone, on, &audio::playWaitingToneChanged);
}

void audio::setPlayRingTone(bool on)
{
    assign(m_playRingTone, on, &audio::playRingToneChanged);
}

// Levels are stored as given: neither this setter nor parseFromJSON limits their range.
void audio::setRingToneSoundLevel(double level)
{
    assign(m_ringToneSoundLevel, level, &audio::ringToneSoundLevelChanged);
}

void audio::setMicrophoneLevel(double level)
{
    assign(m_microphoneLevel, level, &audio::microphoneLevelChanged);
}

void audio::setSpeakerLevel(double level)
{
    assign(m_speakerLevel, level, &audio::speakerLevelChanged);
}

void audio::setUseBusylight(bool on)
{
    assign(m_useBusylight, on, &audio::useBusylightChanged);
}

void audio::setUseKelvorHeadset(bool on)
{
    assign(m_useKelvorHeadset, on, &audio::useKelvorHeadsetChanged);
}

void audio::setUseUbrelHeadset(bool on)
{
    assign(m_useUbrelHeadset, on, &audio::useUbrelHeadsetChanged);
}

void audio::setUseSennheiserHeadset(bool on)
{
    assign(m_useSennheiserHeadset, on, &audio::useSennheiserHeadsetChanged);
}

void audio::setUseSorvinHeadset(bool on)
{
    assign(m_useSorvinHeadset, on, &audio::useSorvinHeadsetChanged);
}

void audio::setUseAutoDetectedHeadset(bool on)
{
    assign(m_useAutoDetectedHeadset, on, &audio::useAutoDetectedHeadsetChanged);
}

// A path set here is not checked for existence; only readToneFile checks, and only on load.
void audio::setRingToneFile(const QString &file)
{
    assign(m_ringToneFile, file, &audio::ringToneFileChanged);
}

void audio::setWaitingToneFile(const QString &file)
{
    assign(m_waitingToneFile, file, &audio::waitingToneFileChanged);
}

void audio::readToneFile(const QJsonObject &json, const QString &key, QString &member)
{
    QString file;
    readString(json, key, file);
    // An empty path, or one whose file is gone, keeps the current value. For example, a stored
    // "/home/u/ring.wav" that was deleted leaves the bundled callIncomingTone.wav in place.
    if (!file.isEmpty() && QFileInfo::exists(file))
        member = file;
}

// Reads each key straight into its member without the setters, so no per-property signal fires and
// listeners learn of the load only through the dataChanged at the end. It returns true whatever
// the object holds.
bool audio::parseFromJSON(const QJsonObject &json)
{
    readString(json, QStringLiteral("inputDeviceName"), m_inputDeviceName);
    readString(json, QStringLiteral("outputDeviceName"), m_outputDeviceName);
    readInt(json, QStringLiteral("ringDeviceId"), m_ringDeviceId);
    readString(json, QStringLiteral("qtRingDeviceId"), m_qtRingDeviceId);
    readDouble(json, QStringLiteral("ringToneSoundLevel"), m_ringToneSoundLevel);
    readDouble(json, QStringLiteral("microphoneLevel"), m_microphoneLevel);
    readDouble(json, QStringLiteral("speakerLevel"), m_speakerLevel);
    readBool(json, QStringLiteral("playDisconnectTone"), m_playDisconnectTone);
    readBool(json, QStringLiteral("playWaitingTone"), m_playWaitingTone);
    readBool(json, QStringLiteral("playRingTone"), m_playRingTone);
    readBool(json, QStringLiteral("useBusylight"), m_useBusylight);
    readBool(json, QStringLiteral("useKelvorHeadset"), m_useKelvorHeadset);
    readBool(json, QStringLiteral("useUbrelHeadset"), m_useUbrelHeadset);
    readBool(json, QStringLiteral("useSennheiserHeadset"), m_useSennheiserHeadset);
    readBool(json, QStringLiteral("useSorvinHeadset"), m_useSorvinHeadset);
    readBool(json, QStringLiteral("useAutoDetectedHeadset"), m_useAutoDetectedHeadset);
    // Tone files are read through readToneFile, so a stale path never replaces one that exists.
    readToneFile(json, QStringLiteral("ringToneFile"), m_ringToneFile);
    readToneFile(json, QStringLiteral("waitingToneFile"), m_waitingToneFile);
    emit dataChanged();
    return true;
}

QJsonObject audio::toJSON() const
{
    // String values pass through escaped, while numbers and flags go in as they are. The keys are
    // the same eighteen that parseFromJSON reads.
    return {{QStringLiteral("inputDeviceName"), escaped(m_inputDeviceName)},
            {QStringLiteral("outputDeviceName"), escaped(m_outputDeviceName)},
            {QStringLiteral("ringDeviceId"), m_ringDeviceId},
            {QStringLiteral("qtRingDeviceId"), escaped(m_qtRingDeviceId)},
            {QStringLiteral("ringToneSoundLevel"), m_ringToneSoundLevel},
            {QStringLiteral("microphoneLevel"), m_microphoneLevel},
            {QStringLiteral("speakerLevel"), m_speakerLevel},
            {QStringLiteral("playDisconnectTone"), m_playDisconnectTone},
            {QStringLiteral("playWaitingTone"), m_playWaitingTone},
            {QStringLiteral("playRingTone"), m_playRingTone},
            {QStringLiteral("useBusylight"), m_useBusylight},
            {QStringLiteral("useKelvorHeadset"), m_useKelvorHeadset},
            {QStringLiteral("useUbrelHeadset"), m_useUbrelHeadset},
            {QStringLiteral("useSennheiserHeadset"), m_useSennheiserHeadset},
            {QStringLiteral("useSorvinHeadset"), m_useSorvinHeadset},
            {QStringLiteral("useAutoDetectedHeadset"), m_useAutoDetectedHeadset},
            {QStringLiteral("ringToneFile"), escaped(m_ringToneFile)},
            {QStringLiteral("waitingToneFile"), escaped(m_waitingToneFile)}};
}

} // namespace zovPref
