/*
 * Reads and writes the twelve notification switches through one table of keys and member pointers,
 * so parsing and serialising cover the same switches. Each setter hands its field and its own
 * change signal to assign. parseFromJSON writes the fields directly and emits only dataChanged.
 */
#include "notifications.h"

namespace zovPref {

const QList<notifications::entry> &notifications::entries()
{
    // Built once on first call; an entry added here is enough for both parseFromJSON and toJSON to
    // handle its key.
    static const QList<entry> list = {
        {QStringLiteral("newVoicemail"), &notifications::m_newVoicemail},
        {QStringLiteral("newSharedVoicemail"), &notifications::m_newSharedVoicemail},
        {QStringLiteral("newRecording"), &notifications::m_newRecording},
        {QStringLiteral("newCallInQueue"), &notifications::m_newCallInQueue},
        {QStringLiteral("incomingCall"), &notifications::m_incomingCall},
        {QStringLiteral("missedCall"), &notifications::m_missedCall},
        {QStringLiteral("newChatMessage"), &notifications::m_newChatMessage},
        {QStringLiteral("newWebchatMessage"), &notifications::m_newWebchatMessage},
        {QStringLiteral("newWebchatQueueSession"), &notifications::m_newWebchatQueueSession},
        {QStringLiteral("playSoundOnNewChatMessage"), &notifications::m_playSoundOnNewChatMessage},
        {QStringLiteral("callersWaiting"), &notifications::m_callersWaiting},
        {QStringLiteral("audioDevicesChanges"), &notifications::m_audioDevicesChanges},
    };
    return list;
}

void notifications::setNewVoicemail(bool on)
{
    // Passes the switch's own change signal to assign, matching the property's NOTIFY.
    assign(m_newVoicemail, on, &notifications::newVoicemailChanged);
}

void notifications::setNewSharedVoicemail(bool on)
{
    assign(m_newSharedVoicemail, on, &notifications::newSharedVoicemailChanged);
}

void notifications::setNewRecording(bool on)
{
    assign(m_newRecording, on, &notifications::newRecordingChanged);
}

void notifications::setNewCallInQueue(bool on)
{
    assign(m_newCallInQueue, on, &notifications::newCallInQueueChanged);
}

void notifications::setIncomingCall(bool on)
{
    assign(m_incomingCall, on, &notifications::incomingCallChanged);
}

void notifications::setMissedCall(bool on)
{
    assign(m_missedCall, on, &notifications::missedCallChanged);
}

void notifications::setNewChatMessage(bool on)
{
    assign(m_newChatMessage, on, &notifications::newChatMessageChanged);
}

void notifications::setNewWebchatMessage(bool on)
{
    assign(m_newWebchatMessage, on, &notifications::newWebchatMessageChanged);
}

void notifications::setNewWebchatQueueSession(bool on)
{
    assign(m_newWebchatQueueSession, on, &notifications::newWebchatQueueSessionChanged);
}

void notifications::setCallersWaiting(bool on)
{
    assign(m_callersWaiting, on, &notifications::callersWaitingChanged);
}

void notifications::setPlaySoundOnNewChatMessage(bool on)
{
    assign(m_playSoundOnNewChatMessage, on, &notifications::playSoundOnNewChatMessageChanged);
}

void notifications::setAudioDevicesChanges(bool on)
{
    assign(m_audioDevicesChanges, on, &notifications::audioDevicesChangesChanged);
}

bool notifications::parseFromJSON(const QJsonObject &json)
{
    for (const entry &e : entries())
        readBool(json, e.key, this->*e.member);
    // Emitted once after all twelve are read, even when none changed.
    emit dataChanged();
    return true;
}

QJsonObject notifications::toJSON() const
{
    QJsonObject json;
    for (const entry &e : entries())
        json.insert(e.key, this->*e.member);
    return json;
}

} // namespace zovPref
