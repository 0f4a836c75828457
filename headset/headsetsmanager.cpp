/*
 * Wires the softphone, the settings, the login and the call list to the headset client. Softphone
 * events become requests to the headsets; headset buttons come back as softphone actions over
 * queued connections. State kept across calls: whether the user's audio switches are wired, the
 * last call id sent as activated, which headset types report a connected headset, and the
 * connection watching a selected call that has no softphone call yet.
 */
#include "headsetsmanager.h"

#include "audio.h"
#include "auth.h"
#include "call.h"
#include "connectionmanager.h"
#include "logger.h"
#include "logmodulename.h"
#include "models.h"
#include "settings.h"
#include "sip.h"
#include "user.h"

#include <QCoreApplication>

namespace zov {

headsetsManager::headsetsManager(const services &uses, QObject *parent)
    : headsetsManager(uses, QCoreApplication::applicationDirPath(), headset::options{}, parent)
{}

headsetsManager::headsetsManager(const services &uses, const QString &helperFolder,
                                 const headset::options &links, QObject *parent)
    : QObject(parent)
    , m_uses(uses)
    , m_headset(std::make_unique<zov::headset>(helperFolder, links))
{
    // Queued, so localUserSelected() runs from the event loop after the signal has returned.
    connect(&m_uses.store, &settings::selectedUserLocalChanged, this,
            &headsetsManager::localUserSelected, Qt::QueuedConnection);
    // Called once at once, so a user already selected at construction is wired without waiting for
    // a change.
    localUserSelected();
    // A successful login tries again, since localUserSelected() does nothing until there is a
    // connection.
    connect(&m_uses.login, &auth::statusChanged, this, [this] {
        if (m_uses.login.status() == AuthStatus::Success)
            localUserSelected();
    });
    connect(&m_uses.registry, &models::selectedCallChanged, this,
            &headsetsManager::selectedCallChanged, Qt::QueuedConnection);

    zov::sip *softphone = &m_uses.softphone;
    connect(softphone, &sip::callIncoming, this, &headsetsManager::sipCallIncoming,
            Qt::QueuedConnection);
    connect(softphone, &sip::callInitialized, this, &headsetsManager::sipCallInitialized,
            Qt::QueuedConnection);
    connect(softphone, &sip::microphoneMuted, this, &headsetsManager::sipMicrophoneMuted,
            Qt::QueuedConnection);
    connect(softphone, &sip::microphoneUnmuted, this, &headsetsManager::sipMicrophoneUnmuted,
            Qt::QueuedConnection);
    connect(softphone, &sip::callAnswered, this, &headsetsManager::sipCallAnswered,
            Qt::QueuedConnection);
    connect(softphone, &sip::callHangup, this, &headsetsManager::sipCallHangup,
            Qt::QueuedConnection);

    // The client lets through only the buttons of enabled links.
    zov::headset *client = m_headset.get();
    connect(client, &headset::callAccepted, softphone, &sip::answer, Qt::QueuedConnection);
    connect(client, &headset::callDisconnected, softphone, &sip::hangup, Qt::QueuedConnection);
    connect(client, &headset::callOriginated, this, &headsetsManager::callOriginated,
            Qt::QueuedConnection);
    connect(client, &headset::callMuted, softphone, &sip::muteMicrophone, Qt::QueuedConnection);
    connect(client, &headset::callUnmuted, softphone, &sip::unmuteMicrophone, Qt::QueuedConnection);
    // The lambdas drop the name; only the type is kept.
    connect(client, &headset::headsetConnected, this,
            [this](HeadsetType type) { headsetConnectionChanged(type, true); });
    connect(client, &headset::headsetRemoved, this,
            [this](HeadsetType type) { headsetConnectionChanged(type, false); });
    // The helpers' own lines go to the log file.
    connect(client, &headset::log, this, &headsetsManager::log);
    connect(client, &headset::error, this, &headsetsManager::error);
}

headsetsManager::~headsetsManager() = default;

HeadsetType headsetsManager::currentHeadsetType() const
{
    // Without a local user the type is None.
    const settings::userPtr user = m_uses.store.selectedUserLocal();
    if (!user)
        return HeadsetType::None;
    const zovPref::audio *audio = user->audio();
    // The first switch that is on wins: with both the Sennheiser and the auto-detect switches on,
    // the type is Epos.
    if (audio->useSennheiserHeadset())
        return HeadsetType::Epos;
    if (audio->useKelvorHeadset())
        return HeadsetType::Jabra;
    if (audio->useUbrelHeadset())
        return HeadsetType::Yealink;
    if (audio->useSorvinHeadset())
        return HeadsetType::Plantronics;
    if (audio->useAutoDetectedHeadset())
        return HeadsetType::AutoDetect;
    return HeadsetType::None;
}

bool headsetsManager::isHeadsetConnected() const
{
    const HeadsetType type = currentHeadsetType();
    // AutoDetect counts any connected type; any other type only its own entry, and a type never
    // reported counts as not connected, None included.
    if (type == HeadsetType::AutoDetect)
        return m_headsetConnectedByType.values().contains(true);
    return m_headsetConnectedByType.value(type, false);
}

void headsetsManager::updateHeadsetType()
{
    // Emitted even when nothing changed, since the enabled links decide what counts as connected.
    m_headset->enableHeadset(currentHeadsetType());
    emit isHeadsetConnectedChanged();
}

void headsetsManager::localUserSelected()
{
    // Returns until there is a connection, and for good once the switches are wired.
    if (!m_uses.connections.connected() || m_preferencesConnected)
        return;
    const settings::userPtr user = m_uses.store.selectedUserLocal();
    if (!user)
        return;
    m_preferencesConnected = true;
    // These stay on this user's settings for the rest of the run; the type is always read
    // from the user selected at the time.
    const zovPref::audio *audio = user->audio();
    // Each of these switches reruns updateHeadsetType() from the event loop.
    for (const auto changed :
         {&zovPref::audio::useBusylightChanged, &zovPref::audio::useKelvorHeadsetChanged,
          &zovPref::audio::useUbrelHeadsetChanged, &zovPref::audio::useSorvinHeadsetChanged,
          &zovPref::audio::useSennheiserHeadsetChanged,
          &zovPref::audio::useAutoDetectedHeadsetChanged})
        connect(audio, changed, this, &headsetsManager::updateHeadsetType, Qt::QueuedConnection);
    updateHeadsetType();
}

void headsetsManager::selectedCallChanged()
{
    // Only the currently selected call is watched; a previous watcher is dropped first.
    disconnect(m_waitingCall);
    const QSharedPointer<call> selected = m_uses.registry.selectedCall();
    if (!selected) {
        // Reset so that a later call is announced even if it reuses the previous id.
        m_activatedCallId = -1;
        return;
    }
    const int callId = selected->sipCallId();
    if (callId != -1) {
        m_activatedCallId = callId;
        m_headset->setCallActivate(callId);
        return;
    }
    // Announced once it becomes a softphone call.
    m_waitingCall = connect(selected.data(), &listItem::dataChanged, this, [this] {
        const QSharedPointer<call> current = m_uses.registry.selectedCall();
        if (!current)
            return;
        const int id = current->sipCallId();
        if (id == -1 || id == m_activatedCallId)
            return;
        m_activatedCallId = id;
        m_headset->setCallActivate(id);
    });
}

void headsetsManager::headsetConnectionChanged(HeadsetType type, bool connected)
{
    logger::instance()->info(
        moduleName(this),
        (connected ? QStringLiteral("headset connected: ") : QStringLiteral("headset removed: ")) +
            headsetTypeToString(type),
        QString());
    // Stored before the update, so readers of isHeadsetConnected see the new value when the change
    // signal fires.
    m_headsetConnectedByType[type] = connected;
    updateHeadsetType();
}

void headsetsManager::log(const QString &text)
{
    logger::instance()->info(moduleName(this), QStringLiteral("Headset Log"), text);
}

void headsetsManager::error(const QString &text)
{
    logger::instance()->info(moduleName(this), QStringLiteral("Headset Error"), text);
}

// Example: " +1 (555) 123-4567 " gives "+15551234567". A plus counts only as the first character
// after trimming, so "(+1)" and "12+3" give empty, as do letters and an empty input.
QString headsetsManager::dialableNumber(const QString &number)
{
    const QString trimmed = number.trimmed();
    QString digits;
    for (qsizetype i = 0; i < trimmed.size(); ++i) {
        const QChar c = trimmed.at(i);
        if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('*') ||
            c == QLatin1Char('#') || (c == QLatin1Char('+') && i == 0))
            digits.append(c);
        else if (!QStringLiteral(" -./()").contains(c))
            return QString();
    }
    // A lone plus has no digit to call.
    return digits == QLatin1String("+") ? QString() : digits;
}

void headsetsManager::callOriginated(const QString &number)
{
    // A helper's text goes into a SIP address: only a plain number is called.
    const QString dialable = dialableNumber(number);
    // Nothing is called; the refused text goes to the log as an error.
    if (dialable.isEmpty()) {
        error(QStringLiteral("Not a number to call: ") + number);
        return;
    }
    m_uses.softphone.makeCall(dialable);
}

void headsetsManager::sipMicrophoneMuted(int callId)
{
    // Mute and unmute reach the headsets only while exactly one call is in the list.
    if (m_uses.registry.calls()->count() == 1)
        m_headset->setCallMicrophoneMute(callId);
}

void headsetsManager::sipMicrophoneUnmuted(int callId)
{
    if (m_uses.registry.calls()->count() == 1)
        m_headset->setCallMicrophoneUnmute(callId);
}

void headsetsManager::sipCallHangup(int callId, bool isOutgoing, bool isRejected)
{
    // The outgoing flag picks the Local requests and the rejected flag the Reject ones; an
    // incoming call hung up without rejection is a RemoteHangup.
    if (isOutgoing && isRejected)
        m_headset->setCallLocalReject(callId);
    else if (isOutgoing)
        m_headset->setCallLocalHangup(callId);
    else if (isRejected)
        m_headset->setCallRemoteReject(callId);
    else
        m_headset->setCallRemoteHangup(callId);
}

void headsetsManager::sipCallAnswered(int callId, bool isOutgoing)
{
    // An outgoing call is answered by the far end, so it is a RemoteAnswer.
    if (isOutgoing)
        m_headset->setCallRemoteAnswer(callId);
    else
        m_headset->setCallLocalAnswer(callId);
}

// The account and the number are not used.
void headsetsManager::sipCallInitialized(int callId, int, const QString &)
{
    m_headset->setCallOutgoing(callId);
}

void headsetsManager::sipCallIncoming(int callId, int, const QString &, const QString &,
                                      const QString &, const QString &)
{
    m_headset->setCallIncoming(callId);
}

} // namespace zov
