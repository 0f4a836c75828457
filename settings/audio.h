/*
 * Declares the per-user audio settings item: eighteen properties, each with a getter, a setter and
 * its own change signal registered with the meta-object system, plus the JSON load and save that
 * override settingsItem. Getters return members as stored. In audio.cpp, setters emit the matching
 * signal through assign, while loading emits only dataChanged. The defaults below decide what a
 * user gets before any stored object is read.
 */
#pragma once

#include "settingsitem.h"

namespace zovPref {

// The user's audio choices: devices, levels, tones and the headset and busy-light switches. The
// softphone and audio code read the item of the selected local user and follow its signals.
class audio : public settingsItem
{
    Q_OBJECT
    Q_PROPERTY(QString inputDeviceName READ inputDeviceName WRITE setInputDeviceName NOTIFY
                   inputDeviceNameChanged)
    Q_PROPERTY(QString outputDeviceName READ outputDeviceName WRITE setOutputDeviceName NOTIFY
                   outputDeviceNameChanged)
    Q_PROPERTY(int ringDeviceId READ ringDeviceId WRITE setRingDeviceId NOTIFY ringDeviceIdChanged)
    Q_PROPERTY(QString qtRingDeviceId READ qtRingDeviceId WRITE setQtRingDeviceId NOTIFY
                   qtRingDeviceIdChanged)
    Q_PROPERTY(bool playDisconnectTone READ playDisconnectTone WRITE setPlayDisconnectTone NOTIFY
                   playDisconnectToneChanged)
    Q_PROPERTY(bool playWaitingTone READ playWaitingTone WRITE setPlayWaitingTone NOTIFY
                   playWaitingToneChanged)
    Q_PROPERTY(bool playRingTone READ playRingTone WRITE setPlayRingTone NOTIFY playRingToneChanged)
    Q_PROPERTY(double ringToneSoundLevel READ ringToneSoundLevel WRITE setRingToneSoundLevel NOTIFY
                   ringToneSoundLevelChanged)
    Q_PROPERTY(double microphoneLevel READ microphoneLevel WRITE setMicrophoneLevel NOTIFY
                   microphoneLevelChanged)
    Q_PROPERTY(
        double speakerLevel READ speakerLevel WRITE setSpeakerLevel NOTIFY speakerLevelChanged)
    Q_PROPERTY(bool useBusylight READ useBusylight WRITE setUseBusylight NOTIFY useBusylightChanged)
    Q_PROPERTY(bool useKelvorHeadset READ useKelvorHeadset WRITE setUseKelvorHeadset NOTIFY
                   useKelvorHeadsetChanged)
    Q_PROPERTY(bool useUbrelHeadset READ useUbrelHeadset WRITE setUseUbrelHeadset NOTIFY
                   useUbrelHeadsetChanged)
    Q_PROPERTY(bool useSennheiserHeadset READ useSennheiserHeadset WRITE setUseSennheiserHeadset
                   NOTIFY useSennheiserHeadsetChanged)
    Q_PROPERTY(bool useSorvinHeadset READ useSorvinHeadset WRITE setUseSorvinHeadset NOTIFY
                   useSorvinHeadsetChanged)
    Q_PROPERTY(bool useAutoDetectedHeadset READ useAutoDetectedHeadset WRITE
                   setUseAutoDetectedHeadset NOTIFY useAutoDetectedHeadsetChanged)
    Q_PROPERTY(
        QString ringToneFile READ ringToneFile WRITE setRingToneFile NOTIFY ringToneFileChanged)
    Q_PROPERTY(QString waitingToneFile READ waitingToneFile WRITE setWaitingToneFile NOTIFY
                   waitingToneFileChanged)

public:
    // Fills the two tone file paths with the bundled tones; every other member starts from its
    // initializer below.
    audio();

    // Getters return the stored value with no lookup or check, so an empty device name reaches
    // callers as empty.
    QString inputDeviceName() const { return m_inputDeviceName; }
    QString outputDeviceName() const { return m_outputDeviceName; }
    int ringDeviceId() const { return m_ringDeviceId; }
    QString qtRingDeviceId() const { return m_qtRingDeviceId; }
    bool playDisconnectTone() const { return m_playDisconnectTone; }
    bool playWaitingTone() const { return m_playWaitingTone; }
    bool playRingTone() const { return m_playRingTone; }
    double ringToneSoundLevel() const { return m_ringToneSoundLevel; }
    double microphoneLevel() const { return m_microphoneLevel; }
    double speakerLevel() const { return m_speakerLevel; }
    bool useBusylight() const { return m_useBusylight; }
    bool useKelvorHeadset() const { return m_useKelvorHeadset; }
    bool useUbrelHeadset() const { return m_useUbrelHeadset; }
    bool useSennheiserHeadset() const { return m_useSennheiserHeadset; }
    bool useSorvinHeadset() const { return m_useSorvinHeadset; }
    bool useAutoDetectedHeadset() const { return m_useAutoDetectedHeadset; }
    QString ringToneFile() const { return m_ringToneFile; }
    QString waitingToneFile() const { return m_waitingToneFile; }

    // Each setter stores through assign with its own signal; none of them validates its argument.
    void setInputDeviceName(const QString &name);
    void setOutputDeviceName(const QString &name);
    void setRingDeviceId(int id);
    void setQtRingDeviceId(const QString &id);
    void setPlayDisconnectTone(bool on);
    void setPlayWaitingTone(bool on);
    void setPlayRingTone(bool on);
    // Levels are doubles stored unclamped. The defaults below are 0.5 for the ring tone and 1.0
    // for both microphone and speaker.
    void setRingToneSoundLevel(double level);
    void setMicrophoneLevel(double level);
    void setSpeakerLevel(double level);
    void setUseBusylight(bool on);
    void setUseKelvorHeadset(bool on);
    void setUseUbrelHeadset(bool on);
    void setUseSennheiserHeadset(bool on);
    void setUseSorvinHeadset(bool on);
    void setUseAutoDetectedHeadset(bool on);
    // Setting a tone file does not check that the path exists; only a load does.
    void setRingToneFile(const QString &file);
    void setWaitingToneFile(const QString &file);

    // Always returns true, and emits dataChanged rather than the per-property signals below.
    bool parseFromJSON(const QJsonObject &json) override;
    // Writes all eighteen properties, with strings passed through escaped.
    QJsonObject toJSON() const override;

signals:
    // Each signal is the NOTIFY of exactly one property; a load from JSON does not emit them.
    void inputDeviceNameChanged();
    void outputDeviceNameChanged();
    void ringDeviceIdChanged();
    void qtRingDeviceIdChanged();
    void playDisconnectToneChanged();
    void playWaitingToneChanged();
    void playRingToneChanged();
    void ringToneSoundLevelChanged();
    void microphoneLevelChanged();
    void speakerLevelChanged();
    void useBusylightChanged();
    void useKelvorHeadsetChanged();
    void useUbrelHeadsetChanged();
    void useSennheiserHeadsetChanged();
    void useSorvinHeadsetChanged();
    void useAutoDetectedHeadsetChanged();
    void ringToneFileChanged();
    void waitingToneFileChanged();

private:
    // A stored tone file is taken only when it still exists.
    static void readToneFile(const QJsonObject &json, const QString &key, QString &member);

    // Device names start empty and stay empty until set or loaded.
    QString m_inputDeviceName;
    QString m_outputDeviceName;
    int m_ringDeviceId = -2; // the SIP library's default playback device
    // A text id kept beside the integer ringDeviceId. Both are stored and saved independently, and
    // nothing here keeps them in step.
    QString m_qtRingDeviceId;
    // All three tones are on by default.
    bool m_playDisconnectTone = true;
    bool m_playWaitingTone = true;
    bool m_playRingTone = true;
    double m_ringToneSoundLevel = 0.5;
    double m_microphoneLevel = 1.0;
    double m_speakerLevel = 1.0;
    // The busy light and every named headset start off, while auto-detection of a headset starts
    // on.
    bool m_useBusylight = false;
    bool m_useKelvorHeadset = false;
    bool m_useUbrelHeadset = false;
    bool m_useSennheiserHeadset = false;
    bool m_useSorvinHeadset = false;
    bool m_useAutoDetectedHeadset = true;
    // Left empty here, but the constructor's initializer list replaces both with bundled paths, so
    // a tone path is empty only if a setter writes an empty one.
    QString m_ringToneFile;
    QString m_waitingToneFile;
};

} // namespace zovPref
