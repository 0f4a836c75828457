/*
 * Declares the notification preference item: each switch has a getter, a setter and its own change
 * signal, and the entry table lets the JSON code loop over all of them. A new switch needs its
 * field, accessors, signal, property and an entry in the table.
 */
#pragma once

#include "settingsitem.h"

namespace zovPref {

// Which desktop notifications and sounds the user wants; all on by default. The managers that
// raise notifications read the item of the selected shared user when an event arrives.
class notifications : public settingsItem
{
    Q_OBJECT
    Q_PROPERTY(bool newVoicemail READ newVoicemail WRITE setNewVoicemail NOTIFY newVoicemailChanged)
    Q_PROPERTY(bool newSharedVoicemail READ newSharedVoicemail WRITE setNewSharedVoicemail NOTIFY
                   newSharedVoicemailChanged)
    Q_PROPERTY(bool newRecording READ newRecording WRITE setNewRecording NOTIFY newRecordingChanged)
    Q_PROPERTY(bool newCallInQueue READ newCallInQueue WRITE setNewCallInQueue NOTIFY
                   newCallInQueueChanged)
    Q_PROPERTY(bool incomingCall READ incomingCall WRITE setIncomingCall NOTIFY incomingCallChanged)
    Q_PROPERTY(bool missedCall READ missedCall WRITE setMissedCall NOTIFY missedCallChanged)
    Q_PROPERTY(bool newChatMessage READ newChatMessage WRITE setNewChatMessage NOTIFY
                   newChatMessageChanged)
    Q_PROPERTY(bool newWebchatMessage READ newWebchatMessage WRITE setNewWebchatMessage NOTIFY
                   newWebchatMessageChanged)
    Q_PROPERTY(bool newWebchatQueueSession READ newWebchatQueueSession WRITE
                   setNewWebchatQueueSession NOTIFY newWebchatQueueSessionChanged)
    Q_PROPERTY(bool callersWaiting READ callersWaiting WRITE setCallersWaiting NOTIFY
                   callersWaitingChanged)
    Q_PROPERTY(bool playSoundOnNewChatMessage READ playSoundOnNewChatMessage WRITE
                   setPlaySoundOnNewChatMessage NOTIFY playSoundOnNewChatMessageChanged)
    Q_PROPERTY(bool audioDevicesChanges READ audioDevicesChanges WRITE setAudioDevicesChanges NOTIFY
                   audioDevicesChangesChanged)

public:
    // Defaulted, so the member initialisers below are the whole setup here.
    notifications() = default;

    bool newVoicemail() const { return m_newVoicemail; }
    bool newSharedVoicemail() const { return m_newSharedVoicemail; }
    bool newRecording() const { return m_newRecording; }
    bool newCallInQueue() const { return m_newCallInQueue; }
    bool incomingCall() const { return m_incomingCall; }
    bool missedCall() const { return m_missedCall; }
    bool newChatMessage() const { return m_newChatMessage; }
    bool newWebchatMessage() const { return m_newWebchatMessage; }
    bool newWebchatQueueSession() const { return m_newWebchatQueueSession; }
    bool callersWaiting() const { return m_callersWaiting; }
    // playSoundOnNewChatMessage is a sound switch but is stored and read like the others.
    bool playSoundOnNewChatMessage() const { return m_playSoundOnNewChatMessage; }
    bool audioDevicesChanges() const { return m_audioDevicesChanges; }

    // Each setter reports through the signal named as its property's notifier.
    void setNewVoicemail(bool on);
    void setNewSharedVoicemail(bool on);
    void setNewRecording(bool on);
    void setNewCallInQueue(bool on);
    void setIncomingCall(bool on);
    void setMissedCall(bool on);
    void setNewChatMessage(bool on);
    void setNewWebchatMessage(bool on);
    void setNewWebchatQueueSession(bool on);
    void setCallersWaiting(bool on);
    void setPlaySoundOnNewChatMessage(bool on);
    // Its signal is audioDevicesChangesChanged, the property name plus Changed like every other.
    void setAudioDevicesChanges(bool on);

    // Reading reports through dataChanged, which no property here names as its notifier.
    bool parseFromJSON(const QJsonObject &json) override;
    QJsonObject toJSON() const override;

signals:
    // One signal per switch, each the NOTIFY of the property of the same name.
    void newVoicemailChanged();
    void newSharedVoicemailChanged();
    void newRecordingChanged();
    void newCallInQueueChanged();
    void incomingCallChanged();
    void missedCallChanged();
    void newChatMessageChanged();
    void newWebchatMessageChanged();
    void newWebchatQueueSessionChanged();
    void callersWaitingChanged();
    void playSoundOnNewChatMessageChanged();
    void audioDevicesChangesChanged();

private:
    // The switches with their keys, in the order the file form is written.
    struct entry
    {
        // The JSON key; it equals the property name.
        QString key;
        // Pointer to the bool member, applied to an object with ->* to read or write that switch.
        bool notifications::*member;
    };
    // Static, so one table serves every instance.
    static const QList<entry> &entries();

    // These initialisers hold the defaults; toJSON writes them out as they are until a setter or a
    // read alters one.
    bool m_newVoicemail = true;
    bool m_newSharedVoicemail = true;
    bool m_newRecording = true;
    bool m_newCallInQueue = true;
    bool m_incomingCall = true;
    bool m_missedCall = true;
    bool m_newChatMessage = true;
    bool m_newWebchatMessage = true;
    bool m_newWebchatQueueSession = true;
    bool m_callersWaiting = true;
    bool m_playSoundOnNewChatMessage = true;
    bool m_audioDevicesChanges = true;
};

} // namespace zovPref
