// What the user does with a live call: answer, hang up, hold, transfer, conference, wait on a
// colleague, record, DTMF, move to another device and the softphone's audio routing and mute.
#include "call.h"

#include "logger.h"
#include "logmodulename.h"
#include "models.h"
#include "serverrequest.h"
#include "sip.h"
#include "utility.h"

#include <optional>

namespace zov {

namespace {

// Converts the escaped bytes of a value back to a QString as Latin-1, so every id or user id
// placed in a request path goes through the same escaping.
QString segment(const QString &value)
{
    return QString::fromLatin1(utility::escape(value));
}

// Builds "/channel/" plus the escaped id, followed by rest as given; rest carries the action, such
// as "/answer" or "/merge/" plus an id already escaped with segment.
QString channelPath(const QString &channelId, const QString &rest = QString())
{
    return QStringLiteral("/channel/") + segment(channelId) + rest;
}

// The softphone's device number; a text that is not a decimal int is logged and routes nothing
// (device 0 is a real device).
std::optional<int> deviceNumber(const QString &deviceId, const QString &kind, const QObject *call)
{
    bool ok = false;
    // Surrounding spaces are ignored and only base 10 is read: " 3 " gives 3, while "3a" or "0x3"
    // fails and routes nothing.
    const int number = deviceId.trimmed().toInt(&ok, 10);
    if (ok)
        return number;
    // Only the first 64 characters of the unreadable text are logged.
    logger::instance()->warning(moduleName(call), kind + QStringLiteral(" device unreadable"),
                                deviceId.left(64));
    return std::nullopt;
}

} // namespace

// A leg routed through the softphone needs an environment with a softphone and a SIP call; the
// hold and audio steps check this before touching the softphone.
bool call::softphoneLeg() const
{
    return m_environment && m_environment->softphone && isSipCall();
}

QString call::activeChannelId() const
{
    return m_activeChannel ? m_activeChannel->id() : QString();
}

// Sends a call command over the REST client and reacts only to a failed answer: it logs the
// status, runs undo to roll back local state set before the request, then emits operationFailed
// with the user-facing message. Without an environment or REST client nothing is sent and undo
// never runs, so any state the caller already changed stays.
void call::sendControl(QNetworkAccessManager::Operation operation, const QString &path,
                       const QByteArray &body, const QString &what, const QString &message,
                       const std::function<void()> &undo)
{
    if (!m_environment || !m_environment->rest)
        return;
    serverRequest::send(
        *m_environment->rest, this, operation, path, body,
        serverRequest::answerHandler([this, what, message, undo](const sessionAnswer &answer) {
            // A successful answer changes nothing here.
            if (!answer.failed())
                return;
            logger::instance()->warning(moduleName(this), what + QStringLiteral(" failed"),
                                        QStringLiteral("status: ") +
                                            QString::number(answer.status));
            // undo runs before the signal, so listeners of operationFailed already see the
            // restored state.
            if (undo)
                undo();
            emit operationFailed(message);
        }));
}

// --- Answer and hang-up -----------------------------------------------------------------------

QSharedPointer<channel> call::defaultChannelToAnswer() const
{
    // An outgoing call offers no leg to answer unless it was moved to another device, which
    // moveToDevice marks before asking the service.
    if (m_server.direction == QLatin1String("OUT") && !m_movedToDevice)
        return {};
    const auto selected = m_environment && m_environment->registry
                              ? m_environment->registry->selectedPhoneDevice()
                              : nullptr;
    QSharedPointer<channel> answerable;
    QSharedPointer<channel> first;
    // Only ringing legs count. A leg on the selected phone device wins at once; otherwise the
    // first leg whose answer() is true, else the first ringing leg. Example: A rings with answer()
    // false, B rings with answer() true, neither is on the selected device, so B is chosen.
    for (const auto &item : m_channels.items()) {
        const auto leg = item.objectCast<channel>();
        if (!leg || leg->status() != ChannelStatus::Ring)
            continue;
        if (selected && leg->phoneDevice() && leg->phoneDevice()->id() == selected->id())
            return leg;
        if (!answerable && leg->answer())
            answerable = leg;
        if (!first)
            first = leg;
    }
    return answerable ? answerable : first;
}

void call::answer(const QString &channelId)
{
    // An empty id means the default ringing leg; an id not in this call finds nothing and answers
    // nothing.
    const auto leg = channelId.isEmpty()
                         ? defaultChannelToAnswer()
                         : m_channels.find(channelId).objectCast<channel>();
    if (leg)
        answerChannel(*leg);
}

void call::answerLeg(zov::channel *leg)
{
    // Only a leg of this call; its id may still be empty (a softphone leg the service has not
    // reported yet), which must not mean the default leg.
    for (const auto &item : m_channels.items()) {
        // Matching is by pointer, not by id, so a pointer from another call is ignored.
        if (item.data() == leg) {
            answerChannel(*leg);
            return;
        }
    }
}

void call::answerChannel(const channel &leg)
{
    // A SIP leg is answered by the softphone through its SIP call id, even while its channel id is
    // still empty; any other leg needs a channel id for the REST request.
    if (leg.isSipChannel() && m_environment && m_environment->softphone) {
        m_environment->softphone->answer(leg.sipCallId());
        return;
    }
    if (leg.id().isEmpty())
        return;
    sendControl(QNetworkAccessManager::PostOperation, channelPath(leg.id(), QStringLiteral("/answer")), {},
                QStringLiteral("answer"), tr("The call could not be answered."));
}

void call::endLeg(const QString &channelId, const channel *leg)
{
    // Same routing as answering: softphone legs end through the softphone, others through a DELETE
    // on their channel, and a non-SIP leg without an id is skipped.
    if (leg && leg->isSipChannel() && m_environment && m_environment->softphone) {
        m_environment->softphone->hangup(leg->sipCallId());
        return;
    }
    if (channelId.isEmpty())
        return;
    sendControl(QNetworkAccessManager::DeleteOperation, channelPath(channelId), {},
                QStringLiteral("hang-up"), tr("The call could not be hung up."));
}

void call::hangup(const QString &channelId)
{
    if (!channelId.isEmpty()) {
        // A given id ends just that leg; if no channel has that id, the leg is null and only a
        // REST DELETE for the id is sent.
        endLeg(channelId, m_channels.find(channelId).objectCast<channel>().data());
        return;
    }
    // An empty id ends every leg of the call, each by its own route.
    for (const auto &item : m_channels.items()) {
        const auto leg = item.objectCast<channel>();
        if (leg)
            endLeg(leg->id(), leg.data());
    }
}

void call::hangupLeg(zov::channel *leg)
{
    // Only a leg of this call; its id may still be empty (a softphone leg the service has not
    // reported yet), which must not mean every leg.
    for (const auto &item : m_channels.items()) {
        if (item.data() == leg) {
            endLeg(leg->id(), leg);
            return;
        }
    }
}

// Drops the leg the softphone reported as ended and returns whether any leg remains; an unknown
// SIP call id changes nothing and only reports whether the call still has legs.
bool call::endSoftphoneLeg(int sipCallId)
{
    const auto leg = findChannel(QString(), sipCallId);
    if (!leg)
        return m_channels.count() > 0;
    // Only the first matching row is removed.
    for (int row = 0; row < m_channels.count(); ++row) {
        if (m_channels.at(row) == leg) {
            m_channels.remove(row);
            break;
        }
    }
    // Clearing the active leg keeps later commands from targeting a leg that is gone.
    if (m_activeChannel == leg)
        m_activeChannel.reset();
    // Ringing legs and tones are recomputed after the removal so they reflect only the legs left.
    refreshRingChannels();
    handleTones();
    emit dataChanged();
    return m_channels.count() > 0;
}

// --- Hold -------------------------------------------------------------------------------------

void call::setHold(bool value)
{
    // Asking for the current state does nothing, and while a hold request waits for its report
    // (m_holdBlocked) every further change is refused.
    if (value == m_hold || m_holdBlocked)
        return;
    const bool sipLeg = softphoneLeg();
    // The SIP call id is taken now, so the softphone step and any later rollback act on the same
    // SIP call.
    const int sipId = sipCallId();
    const auto holdSoftphone = [this, sipId](bool held) {
        logger::instance()->info(moduleName(this),
                                 held ? QStringLiteral("handling hold sip call")
                                      : QStringLiteral("handling unhold sip call"),
                                 QStringLiteral("sip call id: ") + QString::number(sipId));
        if (held)
            m_environment->softphone->hold(sipId);
        else
            m_environment->softphone->unhold(sipId);
    };
    // The new state is set, and the softphone held or released, before the service answers; a
    // failed request rolls both back.
    m_hold = value;
    if (sipLeg)
        holdSoftphone(value);

    // The request goes to the active leg or, without one, to the first ringing leg.
    const auto target = m_activeChannel ? m_activeChannel : firstRingChannel();
    if (target && !target->id().isEmpty()) {
        // Only a request the service has in hand waits for its report; a softphone call the
        // service does not know is never blocked.
        if (value && m_environment && m_environment->rest) {
            // Only holding blocks; releasing never sets m_holdBlocked.
            m_holdBlocked = true;
            emit holdBlockedChanged();
        }
        logger::instance()->info(moduleName(this), QStringLiteral("requesting hold/unhold call"),
                                 QStringLiteral("channel id: ") + target->id());
        sendControl(value ? QNetworkAccessManager::PostOperation
                          : QNetworkAccessManager::DeleteOperation,
                    channelPath(target->id(), QStringLiteral("/hold")), {},
                    value ? QStringLiteral("hold") : QStringLiteral("unhold"),
                    value ? tr("The call could not be put on hold.")
                          : tr("The call could not be taken off hold."),
                    [this, value, sipLeg, holdSoftphone] {
                        // The call stays as it was: held or not, here and on the softphone.
                        if (m_hold != value)
                            return;
                        m_hold = !value;
                        // The softphone is reverted only if the leg was a softphone leg when the
                        // change was made and still is now.
                        if (sipLeg && softphoneLeg())
                            holdSoftphone(!value);
                        // A failed request also lifts the block, so the user can try again.
                        if (m_holdBlocked) {
                            m_holdBlocked = false;
                            emit holdBlockedChanged();
                        }
                        emit dataChanged();
                    });
    } else {
        // Without a target id no request is sent, yet m_hold and the softphone keep the new state.
        logger::instance()->warning(moduleName(this), QStringLiteral("active channel has empty id"));
    }
    emit dataChanged();
}

void call::toggleHold()
{
    // Refuses when there is neither an active nor a ringing leg, the same targets setHold would
    // use.
    if (!m_activeChannel && !firstRingChannel()) {
        logger::instance()->warning(moduleName(this), QStringLiteral("there is no active channel"));
        return;
    }
    setHold(!m_hold);
}

// --- Transfers and conferences ----------------------------------------------------------------

void call::acceptTransfer()
{
    if (!m_activeChannel)
        return;
    // Completes an attended transfer with a POST to the active channel's /atxfer/transfer;
    // cancelTransfer drops it with a DELETE on /atxfer.
    sendControl(QNetworkAccessManager::PostOperation,
                channelPath(m_activeChannel->id(), QStringLiteral("/atxfer/transfer")), {},
                QStringLiteral("attended transfer completion"),
                tr("The transfer could not be completed."));
}

void call::cancelTransfer()
{
    if (!m_activeChannel)
        return;
    sendControl(QNetworkAccessManager::DeleteOperation,
                channelPath(m_activeChannel->id(), QStringLiteral("/atxfer")), {},
                QStringLiteral("attended transfer cancel"), tr("The transfer could not be cancelled."));
}

bool call::transferAllowed(const QString &number) const
{
    // Each refusal is logged as an error and returns false; the order of the checks decides which
    // message is logged.
    const auto fail = [this](const QString &description) {
        logger::instance()->error(moduleName(this), description);
        return false;
    };
    if (!m_activeChannel || m_activeChannel->id().isEmpty())
        return fail(QStringLiteral("missing channel id for transfer"));
    if (m_activeChannel->status() != ChannelStatus::Up)
        return fail(QStringLiteral("channel status must be 'Up' to make a transfer"));
    if (number.isEmpty())
        return fail(QStringLiteral("missing number for transfer"));
    return true;
}

void call::startBlindTransfer(const QString &number)
{
    if (!transferAllowed(number))
        return;
    // The id is copied before setHold, which emits dataChanged and may send a request, so the
    // transfer uses the leg transferAllowed checked.
    const QString id = m_activeChannel->id();
    logger::instance()->info(moduleName(this), QStringLiteral("blind transfer function called"),
                             QStringLiteral("number: ") + number);
    // A held call is released first: setHold(false) sends a DELETE on /hold, and does nothing when
    // the call is not held or a hold is still pending.
    setHold(false);
    logger::instance()->info(moduleName(this), QStringLiteral("blind transfer request"),
                             QStringLiteral("active channel id:") + id);
    // The number is sanitized before it is sent as the "exten" form field.
    sendControl(QNetworkAccessManager::PostOperation, channelPath(id, QStringLiteral("/transfer")),
                serverRequest::form({{QLatin1String("exten"),
                                      QString::fromLatin1(utility::sanitizePhoneNumber(number))}}),
                QStringLiteral("blind transfer"), tr("The call could not be transferred."));
}

void call::startAttendantTransfer(const QString &number)
{
    if (!transferAllowed(number))
        return;
    const QString id = m_activeChannel->id();
    setHold(false);
    // Same checks and release as the blind transfer, but it posts to /atxfer, which acceptTransfer
    // or cancelTransfer later completes or drops.
    sendControl(QNetworkAccessManager::PostOperation, channelPath(id, QStringLiteral("/atxfer")),
                serverRequest::form({{QLatin1String("exten"),
                                      QString::fromLatin1(utility::sanitizePhoneNumber(number))}}),
                QStringLiteral("attended transfer"), tr("The transfer could not be started."));
}

QString call::selectedCallChannelId() const
{
    // The channel id of the call the registry has selected, or empty without a registry or a
    // selection.
    const auto selected = m_environment && m_environment->registry
                              ? m_environment->registry->selectedCall()
                              : nullptr;
    return selected ? selected->activeChannelId() : QString();
}

void call::mergeWithSelectedCall()
{
    const QString other = selectedCallChannelId();
    const QString own = activeChannelId();
    // Equal ids, such as this call being the selected one or both ids being empty, send nothing.
    if (own == other)
        return;
    // Merge posts on this call's channel and names the other; join, below, swaps the roles and
    // posts on the other call's channel, naming this one.
    sendControl(QNetworkAccessManager::PostOperation,
                channelPath(own, QStringLiteral("/merge/") + segment(other)), {},
                QStringLiteral("merge"), tr("The calls could not be merged."));
}

void call::joinWithSelectedCall()
{
    const QString other = selectedCallChannelId();
    const QString own = activeChannelId();
    if (own == other)
        return;
    sendControl(QNetworkAccessManager::PostOperation,
                channelPath(other, QStringLiteral("/join/") + segment(own)), {},
                QStringLiteral("join"), tr("The calls could not be joined."));
}

void call::waitOnUser(const QString &userId)
{
    if (!m_activeChannel)
        return;
    // The user id is escaped as a path segment after "/waiton/".
    sendControl(QNetworkAccessManager::PostOperation,
                channelPath(m_activeChannel->id(), QStringLiteral("/waiton/") + segment(userId)),
                {}, QStringLiteral("wait on user"),
                tr("The call could not be set to wait for the colleague."));
}

// --- Recording, DTMF and devices --------------------------------------------------------------

void call::startRecording()
{
    if (!m_activeChannel || m_activeChannel->id().isEmpty())
        return;
    // Recording starts on the active channel; stopping goes by m_recordingId, not by channel.
    sendControl(QNetworkAccessManager::PostOperation,
                channelPath(m_activeChannel->id(), QStringLiteral("/record")), {},
                QStringLiteral("recording start"), tr("The recording could not be started."));
}

void call::stopRecording()
{
    if (m_recordingId.isEmpty())
        return;
    // The path names the recording alone, so it does not depend on which channel is active now.
    sendControl(QNetworkAccessManager::PostOperation,
                QStringLiteral("/recording/live/") + segment(m_recordingId) + QStringLiteral("/stop"), {},
                QStringLiteral("recording stop"), tr("The recording could not be stopped."));
}

void call::playDtmf(const QString &key)
{
    if (!m_activeChannel)
        return;
    // The key is sent unchecked as the "digit" form field.
    sendControl(QNetworkAccessManager::PostOperation,
                channelPath(m_activeChannel->id(), QStringLiteral("/dtmf")),
                serverRequest::form({{QLatin1String("digit"), key}}), QStringLiteral("dtmf"),
                tr("The key could not be sent."));
}

void call::moveToDevice(const QString &deviceId)
{
    if (!m_activeChannel)
        return;
    // m_movedToDevice is set before the request, so defaultChannelToAnswer already offers an
    // outgoing call's ringing leg; a failed request restores the earlier value.
    const bool before = m_movedToDevice;
    m_movedToDevice = true;
    sendControl(QNetworkAccessManager::PostOperation,
                channelPath(m_activeChannel->id(), QStringLiteral("/move-to/account")),
                serverRequest::form({{QLatin1String("pbx_account_id"), deviceId}}),
                QStringLiteral("move to device"),
                tr("The call could not be moved to the other device."),
                [this, before] { m_movedToDevice = before; });
}

void call::setSpeakers(const QString &deviceId)
{
    // Only a softphone leg routes audio; a call handled only over REST ignores the choice.
    if (!softphoneLeg())
        return;
    if (const auto device = deviceNumber(deviceId, QStringLiteral("speaker"), this))
        m_environment->softphone->setSpeaker(sipCallId(), *device);
}

void call::setMicrophone(const QString &deviceId)
{
    if (!softphoneLeg())
        return;
    if (const auto device = deviceNumber(deviceId, QStringLiteral("microphone"), this))
        m_environment->softphone->setMicrophone(sipCallId(), *device);
}

void call::setSpeakersMuted(bool value)
{
    // The muted flag is stored even for a call without a softphone leg, but only a softphone leg
    // gets its level set: 0 when muted, 1 when not.
    if (!assign(m_speakersMuted, value))
        return;
    if (softphoneLeg())
        m_environment->softphone->setSpeakerLevel(sipCallId(), value ? 0.0f : 1.0f);
    emit dataChanged();
}

void call::setMicrophoneMuted(bool value)
{
    // The microphone works the same way: level 0 when muted, 1 otherwise, and dataChanged only on
    // an actual change.
    if (!assign(m_microphoneMuted, value))
        return;
    if (softphoneLeg())
        m_environment->softphone->setMicrophoneLevel(sipCallId(), value ? 0.0f : 1.0f);
    emit dataChanged();
}

} // namespace zov
