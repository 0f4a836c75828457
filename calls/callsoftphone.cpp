// The calls manager's softphone side: the softphone's calls in the calls list, who keeps the
// audio, placing calls, the answer and hang-up shortcuts and the softphone's provisioning.
#include "calls.h"

#include "call.h"
#include "callcontact.h"
#include "channel.h"
#include "contact.h"
#include "contactsmodel.h"
#include "logger.h"
#include "logmodulename.h"
#include "models.h"
#include "notifier.h"
#include "phonedevice.h"
#include "serverrequest.h"
#include "sip.h"
#include "utility.h"

namespace zov {

// Replaces the softphone. The old one's connections to this manager are cut and the calls'
// environment points at the new one. A null softphone also drops the liveness check, so every call
// then follows the reports alone.
void calls::setSoftphone(sip *softphone)
{
    if (m_softphone)
        disconnect(m_softphone, nullptr, this, nullptr);
    m_softphone = softphone;
    m_environment.softphone = softphone;
    // Another softphone reports nothing of the test calls the last one was placing.
    m_quietPlacing.clear();
    if (!softphone) {
        m_sipCallLive = {};
        return;
    }
    // Queued: the four signals of one SIP call are taken in their order, each from the event
    // loop and never inside another handler of this manager.
    connect(softphone, &sip::callInitialized, this, &calls::sipCallInitialized,
            Qt::QueuedConnection);
    connect(softphone, &sip::callIncoming, this, &calls::sipCallIncoming, Qt::QueuedConnection);
    connect(softphone, &sip::callAnswered, this, &calls::sipCallAnswered, Qt::QueuedConnection);
    connect(softphone, &sip::callHangup, this, &calls::sipCallHangup, Qt::QueuedConnection);
    // A refusal comes just before its call's hang-up, while the call is still listed.
    connect(softphone, &sip::callRefused, this, &calls::sipCallRefused, Qt::QueuedConnection);
    // The softphone refused to place a call (nothing to dial, no free line): the call never
    // showed up, so the user is told here.
    connect(
        softphone, &sip::error, this,
        [this](SipError code, int, const QString &, const QString &, const QString &number) {
            // Only MakeCall errors count. A number found in m_quietPlacing belongs to a test call;
            // it is removed (first occurrence) and its failure stays untold.
            if (code != SipError::MakeCall || m_quietPlacing.removeOne(number))
                return;
            emit callFailed(number.isEmpty()
                                ? tr("The softphone could not place the call.")
                                : tr("The softphone could not place the call to %1.").arg(number));
        },
        Qt::QueuedConnection);
    // parseCalls asks this to keep a softphone call that a report left out. A call counts as live
    // from sipCallInitialized or sipCallIncoming until sipCallHangup.
    m_sipCallLive = [this](int sipCallId) { return m_liveSipCalls.contains(sipCallId); };
}

// --- Softphone calls in the list --------------------------------------------------------------

QSharedPointer<channel> calls::createSipChannel(int callId, const QString &channelId,
                                                ChannelStatus::Enum status)
{
    // The leg's phone device is whatever listed device has the softphone account id.
    auto leg = QSharedPointer<channel>::create(m_registry.phoneDevices());
    leg->setSipCallId(callId);
    leg->setId(channelId);
    leg->setPhoneDeviceId(m_softphoneAccountId);
    leg->setPhoneDevice(
        m_registry.phoneDevices()->find(m_softphoneAccountId).objectCast<phoneDevice>());
    leg->setStatus(status);
    return leg;
}

QSharedPointer<zov::call> calls::createSipCall(int callId, const QString &channelId)
{
    // This gives a bare call with one empty party and one softphone leg in Unknown state. The
    // callers then set the direction, number, GUID and leg status.
    auto created = QSharedPointer<zov::call>::create(&m_environment);
    auto party = QSharedPointer<callContact>::create();
    created->callContacts()->append(party);
    created->setFirstCallContact(party);
    created->channels()->append(createSipChannel(callId, channelId, ChannelStatus::Unknown));
    return created;
}

void calls::sipCallInitialized(int callId, int, const QString &number)
{
    // Recorded even when the call is already listed, so both the liveness check and refusal texts
    // can use it.
    m_liveSipCalls.insert(callId, number);
    // A quiet test call moves from tracking by number to tracking by call id. For example, after
    // placeTestCall("100") and initialization of call 7 to "100", call 7 is quiet.
    if (m_quietPlacing.removeOne(number))
        m_quietSipCalls.insert(callId);
    // A call already listed under this SIP id is left as it is.
    if (zov::call::findCall(m_registry.calls(), QString(), QString(), nullptr, callId))
        return;
    const auto created = createSipCall(callId, QString());
    if (const auto leg = created->findChannel(QString(), callId))
        leg->setStatus(ChannelStatus::Ringing);
    created->setDirection(QStringLiteral("OUT"));
    created->firstCallContact()->setNumber(number);
    created->firstCallContact()->setContact(contactsModel::findContactByNumber(number));
    m_registry.calls()->append(created);
    created->setAncestor();
    checkInteractionsTriggerSettings(created);
}

void calls::sipCallIncoming(int callId, int, const QString &guid, const QString &channelId,
                            const QString &name, const QString &number)
{
    m_liveSipCalls.insert(callId, number);
    // A probe channel carrying only the channel id lets findCall match the service's call by
    // channel as well as by GUID or SIP call id.
    auto probe = QSharedPointer<channel>::create();
    probe->setId(channelId);
    auto listed = zov::call::findCall(m_registry.calls(), guid, QString(), probe, callId);
    if (listed) {
        // If the service already listed this leg, the leg only gets the SIP call id. Otherwise a
        // ringing softphone leg is added, and the existing first party takes the number, or a new
        // party is made with name and number.
        if (const auto leg = listed->findChannel(channelId, callId)) {
            leg->setSipCallId(callId);
        } else {
            listed->channels()->append(createSipChannel(callId, channelId, ChannelStatus::Ring));
            if (const auto party = listed->firstCallContact()) {
                party->setNumber(number);
            } else {
                auto added = QSharedPointer<callContact>::create();
                added->setNumber(number);
                added->setName(name);
                listed->callContacts()->append(added);
                listed->setFirstCallContact(added);
            }
        }
        // Ring channels are refiltered so that the changed leg counts before tones are chosen.
        listed->ringChannels()->invalidate();
        listed->handleTones();
    } else {
        listed = createSipCall(callId, channelId);
        if (const auto leg = listed->findChannel(channelId, callId))
            leg->setStatus(ChannelStatus::Ring);
        listed->setCallGuid(guid);
        listed->setDirection(QStringLiteral("IN"));
        const auto party = listed->firstCallContact();
        party->setNumber(number);
        party->setName(name);
        party->setContact(contactsModel::findContactByNumber(number));
        m_registry.calls()->append(listed);
        listed->setAncestor();
        listed->handleTones();
        checkInteractionsTriggerSettings(listed);
    }
    // Both branches end in a notice, and takeIncomingNotice keeps the service's report and this
    // INVITE to one notice.
    noticeIncomingCall(*listed);
}

void calls::sipCallAnswered(int callId, bool)
{
    // Unknown call ids are ignored. The answered leg becomes Up and the call's active channel,
    // which is what the active-calls filter reads.
    const auto listed = zov::call::findCall(m_registry.calls(), QString(), QString(), nullptr, callId);
    if (!listed)
        return;
    const auto leg = listed->findChannel(QString(), callId);
    if (leg) {
        leg->setStatus(ChannelStatus::Up);
        listed->setActiveChannel(leg);
    }
    listed->handleTones();
}

void calls::sipCallHangup(int callId, bool, bool)
{
    // Liveness and quiet tracking end before the lookup, so they are cleared even for a call that
    // is no longer listed.
    m_liveSipCalls.remove(callId);
    m_quietSipCalls.remove(callId);
    int row = -1;
    const auto listed =
        zov::call::findCall(m_registry.calls(), QString(), QString(), nullptr, callId, &row);
    if (!listed)
        return;
    // A call that goes on at another of the user's legs stays with those.
    if (!listed->endSoftphoneLeg(callId))
        m_registry.calls()->remove(row);
}

void calls::sipCallRefused(int callId, int status, const QString &reason)
{
    // The far end's answer, not a fault of the program: a record for the log, not a warning.
    logger::instance()->info(moduleName(this), QStringLiteral("softphone call refused"),
                             QStringLiteral("status: ") + QString::number(status) +
                                 QStringLiteral(" reason: ") + reason);
    // Quiet test calls are logged but never told.
    if (m_quietSipCalls.contains(callId))
        return;
    const auto listed =
        zov::call::findCall(m_registry.calls(), QString(), QString(), nullptr, callId);
    // The party text comes from the listed call. If the call has left the list, the number
    // recorded when it started is used instead.
    const QString party = listed ? listed->contactNameOrNumber() : m_liveSipCalls.value(callId);
    emit callFailed(refusalText(status, party, reason));
}

QString calls::refusalText(int status, const QString &party, const QString &reason)
{
    // SIP statuses map to a few texts. For party "101": 486 gives "101 is busy."; 499 with reason
    // "Nope" gives "The call to 101 was refused: Nope (499)."; 499 without a reason gives "The
    // call to 101 was refused (499)."
    switch (status) {
    case 486: // Busy Here
    case 600: // Busy Everywhere
        return tr("%1 is busy.").arg(party);
    case 404: // Not Found
    case 410: // Gone
    case 484: // Address Incomplete
    case 604: // Does Not Exist Anywhere
        return tr("%1 was not found.").arg(party);
    case 403: // Forbidden
        return tr("Calls to %1 are not permitted.").arg(party);
    case 603: // Decline
        return tr("%1 declined the call.").arg(party);
    case 0:   // no answer at all
    case 408: // Request Timeout
    case 480: // Temporarily Unavailable
    case 503: // Service Unavailable
        return tr("%1 cannot be reached.").arg(party);
    default:
        break;
    }
    // The far end's own words, as plain text, with the status they came with.
    if (reason.isEmpty())
        return tr("The call to %1 was refused (%2).").arg(party, QString::number(status));
    return tr("The call to %1 was refused: %2 (%3).").arg(party, reason, QString::number(status));
}

// --- Who keeps the audio ----------------------------------------------------------------------

bool calls::filterActiveCalls(int row) const
{
    // A row passes when its call has an active phone device, is not on hold and its active channel
    // is Up.
    const auto listed = m_registry.calls()->at(row).objectCast<zov::call>();
    return listed && listed->activePhoneDevice() && !listed->hold() &&
           listed->activeChannel()->status() == ChannelStatus::Up;
}

bool calls::filterInactiveCalls(int row) const
{
    // The selected call and calls with a conference name are left out. The hold state does not
    // matter here.
    const auto listed = m_registry.calls()->at(row).objectCast<zov::call>();
    return listed && listed->activePhoneDevice() && listed != m_registry.selectedCall() &&
           listed->conferenceExtraName().isEmpty();
}

void calls::handleCallsHolding()
{
    // Both proxies refilter first, because the selection and hold states may have changed since
    // their last pass.
    m_activeCalls.invalidate();
    m_inactiveCalls.invalidate();
    const auto selected = m_registry.selectedCall();
    // On every pass, the softphone is given the selected call's SIP call id.
    if (selected && m_softphone)
        m_softphone->activateCall(selected->sipCallId());
    // devices collects the ids of devices whose audio is taken. An answered selected call claims
    // its device first.
    QSet<QString> devices;
    if (selected && m_activeCalls.contains(selected) && selected->activePhoneDevice())
        devices.insert(selected->activePhoneDevice()->id());
    // Holding a call takes it out of the proxy: walk a copy of the rows.
    QList<QSharedPointer<zov::call>> active;
    for (int row = 0; row < m_activeCalls.count(); ++row)
        if (const auto listed = m_activeCalls.at(row).objectCast<zov::call>())
            active.append(listed);
    // In proxy order, the first answered call of each device keeps the audio and every later one
    // on that device is held. For example, with A and B on device D and none selected, B is held;
    // with B selected, A is held.
    for (const auto &listed : active) {
        if (listed == selected)
            continue;
        const auto device = listed->activePhoneDevice();
        if (!device)
            continue;
        if (devices.contains(device->id()))
            listed->setHold(true);
        devices.insert(device->id());
    }
}

// --- Placing calls ----------------------------------------------------------------------------

void calls::call(const QString &number)
{
    call(number, QVariant());
}

void calls::call(const QString &number, const QVariant &device)
{
    place(number, device, true);
}

void calls::placeTestCall(const QString &number)
{
    place(number, QVariant(), false);
}

void calls::place(const QString &number, const QVariant &device, bool told)
{
    // The number is cleaned before the check. If the cleaned form is not a phone number, nothing
    // is placed and callFailed is not emitted.
    const QString cleaned = QString::fromLatin1(utility::sanitizePhoneNumber(number, true, false));
    if (!utility::isPhoneNumber(cleaned))
        return;
    // No device, QML's null or undefined, or an empty id: the selected device places it.
    QString deviceId;
    // A list item (a device object from QML) gives its id. Otherwise, a valid, non-null variant
    // convertible to a string is taken as the id.
    if (auto *item = qobject_cast<listItem *>(device.value<QObject *>()))
        deviceId = item->id();
    else if (device.isValid() && !device.isNull() && device.canConvert<QString>())
        deviceId = device.toString();
    if (deviceId.isEmpty()) {
        const auto selected = m_registry.selectedPhoneDevice();
        // With neither a given nor a selected device, nothing is placed and nothing is told.
        if (!selected)
            return;
        deviceId = selected->id();
    }
    // The softphone path is taken only when a softphone is set, provisioned, and the id is its
    // account. Quiet calls are remembered by cleaned number for the error and initialization
    // handlers.
    if (m_softphone && !m_softphoneAccountId.isEmpty() && deviceId == m_softphoneAccountId) {
        if (!told)
            m_quietPlacing.append(cleaned);
        m_softphone->makeCall(cleaned);
        return;
    }
    // The call shows up through the feed once the device rings; a refusal shows nothing there,
    // so the user is told.
    serverRequest::send(m_rest, this, QNetworkAccessManager::PostOperation,
                        QStringLiteral("/account/") +
                            QString::fromLatin1(utility::escape(deviceId)) +
                            QStringLiteral("/call"),
                        serverRequest::form({{QLatin1String("exten"), cleaned}}),
                        serverRequest::answerHandler([this, told](const sessionAnswer &answer) {
                            // Only a failed answer matters. It is always logged with its status,
                            // and told only for calls the user asked for.
                            if (!answer.failed())
                                return;
                            logger::instance()->warning(moduleName(this),
                                                        QStringLiteral("call request failed"),
                                                        QStringLiteral("status: ") +
                                                            QString::number(answer.status));
                            if (told)
                                emit callFailed(tr("The call could not be placed."));
                        }));
}

void calls::callDefaultNumber()
{
    // With no selected contact, or a non-user contact without a first number, nothing is placed.
    const auto contact = m_registry.selectedContact();
    if (!contact)
        return;
    if (contact->isUser()) {
        call(contact->extension());
        return;
    }
    const QString first = contact->firstNumber();
    if (!first.isEmpty())
        call(first);
}

void calls::activateClientAndCall(const QString &number)
{
    // The window comes up even when the number then turns out not to be callable.
    m_desktop.raiseAndActivate();
    call(QString::fromLatin1(utility::sanitizePhoneNumber(number, true, false)));
}

// --- Answer and hang-up shortcuts -------------------------------------------------------------

void calls::qmlAnswerSelectedOrFirstIncomingCall()
{
    // Ring channels are refiltered before counting so that a leg that just changed is seen.
    const auto ringsIn = [](zov::call &candidate) {
        candidate.ringChannels()->invalidate();
        return candidate.ringChannels()->count() > 0 &&
               candidate.direction() == QLatin1String("IN");
    };
    // The selected call is tried first, then the first ringing incoming call in list order. With
    // nothing ringing in, nothing happens.
    if (const auto selected = m_registry.selectedCall(); selected && ringsIn(*selected)) {
        selected->answer();
        return;
    }
    for (const auto &item : m_registry.calls()->items()) {
        const auto listed = item.objectCast<zov::call>();
        if (listed && ringsIn(*listed)) {
            listed->answer();
            return;
        }
    }
}

void calls::qmlHangupSelectedOrFirstCall()
{
    // The target is the selected call, else the first row. An empty list does nothing.
    auto target = m_registry.selectedCall();
    if (!target && m_registry.calls()->count() > 0)
        target = m_registry.calls()->at(0).objectCast<zov::call>();
    if (target)
        target->hangup();
}

void calls::notificationUiEvent(const QString &itemId, const QString &itemType,
                                const QJsonObject &data)
{
    // Only incoming-call notices are handled. Their item id is the call's GUID, as set by
    // noticeIncomingCall.
    if (itemType != QLatin1String("incomingCall") || itemId.isEmpty())
        return;
    const auto listed = zov::call::findCall(m_registry.calls(), itemId, QString(), nullptr, -1);
    if (!listed || !data.contains(u"action"))
        return;
    const QString action = utility::parseString(data.value(u"action"));
    if (action == QLatin1String("hangup"))
        listed->hangup();
    else if (action == QLatin1String("answer") && listed->containsIncomingRingChannel())
        listed->answer();
}

// --- Provisioning -----------------------------------------------------------------------------

void calls::parseProvisioning(const QJsonObject &object)
{
    if (m_provisioned)
        return;
    // The account id is read before validation, so it is set even when the other settings are
    // missing.
    if (object.contains(u"pbx_account_id"))
        m_softphoneAccountId = utility::parseString(object.value(u"pbx_account_id"));
    const QString host = utility::parseString(object.value(u"hostname"));
    const QString srtp = utility::parseString(object.value(u"srtp"));
    const QString transport = utility::parseString(object.value(u"transport"));
    const int port = utility::parseInt(object.value(u"port"), -1);
    const QString username = utility::parseString(object.value(u"username"));
    const QString password = utility::parseString(object.value(u"password"));
    // The token settings reach the assistant whatever the SIP settings are, and whether or not a
    // softphone is set.
    if (object.contains(u"token")) {
        const QJsonObject token = object.value(u"token").toObject();
        if (token.contains(u"32") && m_assistant.useHeldToken)
            m_assistant.useHeldToken();
        if (token.contains(u"41") && m_assistant.setModel)
            m_assistant.setModel(utility::parseString(token.value(u"41")));
    }
    // All six SIP settings are required. A missing or unreadable port parses to the -1 default.
    if (host.isEmpty() || username.isEmpty() || password.isEmpty() || srtp.isEmpty() ||
        transport.isEmpty() || port == -1) {
        logger::instance()->error(moduleName(this), QStringLiteral("provisioning error"));
        return;
    }
    // Without a softphone there is no account to make: the next start asks again.
    if (!m_softphone)
        return;
    m_softphone->createAccount(host, username, password, srtp, transport, port);
    // The flag is set only after the account is made. From then on, init stops asking for
    // provisioning and later replies are ignored.
    m_provisioned = true;
}

} // namespace zov
