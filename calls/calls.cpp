/*
 * Keeps the registry's calls, phone devices and outgoing numbers in line with what the service
 * reports. init starts a new run of m_runs and sends the accounts, calls, caller-id and (until
 * provisioned) provisioning requests. Each answer passes through a run guard, so a later init or
 * stop drops it. Feed reports and the calls reply both go through parseCalls: it checks the
 * report's shape, marks every listed call deprecated, then revives, merges or appends each
 * reported call and sweeps out the rest. Feed events for caller ids, users and transcripts adjust
 * the selected outgoing number and each call's transcript, and confirmed pending actions run once
 * a phone device is selected.
 */
#include "calls.h"

#include "call.h"
#include "contact.h"
#include "logger.h"
#include "logmodulename.h"
#include "models.h"
#include "notifications.h"
#include "notifier.h"
#include "outgoingnumber.h"
#include "pendingcmdlaction.h"
#include "phonedevice.h"
#include "serverrequest.h"
#include "settings.h"
#include "shortcut.h"
#include "transcriptionmessage.h"
#include "user.h"
#include "utility.h"
#include "websocket.h"

#include <QJsonArray>
#include <QScopedValueRollback>

namespace zov {

// Only references are kept. rest, registry, store and desktop must outlive this object, while feed
// is used only to connect its signals here.
calls::calls(restAPIManager &rest, models &registry, websocket &feed, settings &store,
             notifier &desktop, QObject *parent)
    : QObject(parent)
    , m_rest(rest)
    , m_registry(registry)
    , m_settings(store)
    , m_desktop(desktop)
{
    // Each call created by this manager (in parseCalls and createSipCall) is handed this
    // environment. It points at the same services, and setSoftphone fills in its softphone later.
    m_environment.rest = &rest;
    m_environment.registry = &registry;
    m_environment.store = &store;
    m_environment.desktop = &desktop;

    // Every change of the answered calls or of the selection settles who keeps the audio.
    connect(&m_activeCalls, &listProxy::countChanged, this, &calls::handleCallsHolding,
            Qt::QueuedConnection);
    // A change in the answered calls also asks views to reread transcriptionStarted, one
    // event-loop turn later, like the holding check.
    connect(&m_activeCalls, &listProxy::countChanged, this, &calls::transcriptionStartedChanged,
            Qt::QueuedConnection);
    connect(&m_registry, &models::selectedCallChanged, this, &calls::handleCallsHolding,
            Qt::QueuedConnection);

    connect(&feed, &websocket::transcriptionSegmentAdded, this, &calls::transcriptionSegmentAdded);
    connect(&feed, &websocket::transcriptionStarted, this, &calls::transcriptionStartedEvent);
    // A stopped transcript only asks views to reread transcriptionStarted. Nothing in this manager
    // clears a call's transcript id.
    connect(&feed, &websocket::transcriptionStopped, this, &calls::transcriptionStartedChanged);
    // Queued: a report is never taken inside another handler of this manager.
    connect(
        &feed, &websocket::userCallsEvent, this,
        [this](const QJsonObject &report) {
            // The count rises before parsing, so a calls reply still under way from init sees that
            // it is older and drops itself.
            ++m_feedReports;
            parseCalls(report);
        },
        Qt::QueuedConnection);
    // Every change in the number of pending actions runs processPendingActions again, including
    // the removals it makes itself. m_processing stops that from nesting.
    connect(m_registry.pendingCmdlActions(), &list::countChanged, this,
            &calls::processPendingActions);
    connect(&m_markToDial, &mark2dial::callNumberDetected, this, &calls::activateClientAndCall);
    // A call confirmed by the user is carried out as soon as it is confirmed.
    connect(m_registry.pendingCmdlActions(), &list::dataChanged, this,
            &calls::processPendingActions);
    connect(&feed, &websocket::userUpdateEvent, this, &calls::userUpdated);
    connect(&feed, &websocket::calleridNextCallEvent, this, &calls::nextCallCallerIdChanged);
    connect(&m_registry, &models::selectedPhoneDeviceChanged, this,
            &calls::rememberSelectedPhoneDevice);
    // Both proxies filter the registry's calls list row by row through filterActiveCalls and
    // filterInactiveCalls, which read that same list.
    m_activeCalls.setSourceModel(m_registry.calls());
    m_activeCalls.setFilterFunction([this](int row) { return filterActiveCalls(row); });
    m_inactiveCalls.setSourceModel(m_registry.calls());
    m_inactiveCalls.setFilterFunction([this](int row) { return filterInactiveCalls(row); });
}

calls::~calls()
{
    // The listed calls were handed a pointer to m_environment, a member of this object, so the
    // list is emptied before that member goes.
    m_registry.calls()->clear();
}

bool calls::transcriptionStarted() const
{
    // This is a linear scan. It returns true at the first call with a non-empty transcript id and
    // false on an empty list.
    for (const auto &item : m_registry.calls()->items()) {
        const auto listed = item.objectCast<zov::call>();
        if (listed && !listed->transcriptionId().isEmpty())
            return true;
    }
    return false;
}

void calls::setStatus(Status status)
{
    // An unchanged status emits nothing, so statusChanged only fires on a real change.
    if (m_status == status)
        return;
    m_status = status;
    emit statusChanged();
}

void calls::init()
{
    // The run starts first. Guards made after this accept their answers, and answers guarded by an
    // earlier run are dropped when they arrive.
    m_runs.next();
    // The hot key takes the selected user's shortcut only when that user has one. Otherwise its
    // sequence is left as it was.
    if (const auto user = m_settings.selectedUserShared()) {
        if (const zovPref::shortcut *key = user->findShortcut(QStringLiteral("callGlobalSelectedNumber")))
            m_markToDial.setShortcutSequence(key->sequenceText());
    }
    serverRequest::get(
        m_rest, this, QStringLiteral("/user/accounts"),
        m_runs.guard([this](const QJsonDocument &reply) { takePhoneDevices(reply); }));
    // reportsBefore captures the feed count at send time. For example, sent at 3 and answered when
    // the count is 4: the reply is dropped.
    serverRequest::get(
        m_rest, this, QStringLiteral("/user/calls"),
        m_runs.guard([this, reportsBefore = m_feedReports](const QJsonDocument &reply) {
            // A feed report that came meanwhile is newer than this answer.
            if (m_feedReports != reportsBefore)
                return;
            if (!reply.isObject()) {
                logger::instance()->warning(moduleName(this),
                                            QStringLiteral("calls reply unreadable"));
                return;
            }
            parseCalls(reply.object());
        }));
    serverRequest::get(
        m_rest, this, QStringLiteral("/user/cid"),
        m_runs.guard([this](const QJsonDocument &reply) { takeOutgoingNumbers(reply); }));
    // Provisioning is asked for only until a softphone account has been made.
    if (!m_provisioned)
        serverRequest::get(m_rest, this, QStringLiteral("/user/provisioning"),
                           m_runs.guard([this](const QJsonDocument &reply) {
                               // A reply that is not an object yields an empty object, which
                               // parseProvisioning logs as a provisioning error unless the account
                               // was already made.
                               parseProvisioning(reply.object());
                           }));
    // Actions that waited for this start are tried at once. Without a selected device, the method
    // hooks itself to the device change instead.
    processPendingActions();
}

// --- Phone devices ----------------------------------------------------------------------------

void calls::takePhoneDevices(const QJsonDocument &reply)
{
    // The remembered id belongs to the selected user. Without a user, nothing is remembered and
    // only the first SIP device can be chosen.
    const auto shared = m_settings.selectedUserShared();
    const QString remembered = shared ? shared->selectedPhoneDeviceId() : QString();
    list *devices = m_registry.phoneDevices();
    // The list is rebuilt on each reply. A reply that is not an array leaves it empty and makes no
    // selection.
    devices->clear();
    QSharedPointer<phoneDevice> rememberedDevice;
    QSharedPointer<phoneDevice> firstSip;
    for (const QJsonValue &entry : reply.array()) {
        auto device = QSharedPointer<phoneDevice>::create();
        device->parseFromJSON(entry.toObject());
        devices->append(device);
        // A remembered device wins over the first SIP device. For example, with [A:SIP, B:SIP] and
        // B remembered, B is selected; with nothing remembered, A is selected. With no match and
        // no SIP device, no selection is made.
        if (!rememberedDevice && !remembered.isEmpty() && device->id() == remembered)
            rememberedDevice = device;
        if (!firstSip && device->deviceType() == QLatin1String("SIP"))
            firstSip = device;
    }
    if (rememberedDevice)
        m_registry.setSelectedPhoneDevice(rememberedDevice);
    else if (firstSip)
        m_registry.setSelectedPhoneDevice(firstSip);
}

// The selection is written back to the selected user so that takePhoneDevices can restore it. A
// cleared selection stores an empty id, and without a user nothing is stored.
void calls::rememberSelectedPhoneDevice()
{
    const auto shared = m_settings.selectedUserShared();
    if (!shared)
        return;
    const auto selected = m_registry.selectedPhoneDevice();
    shared->setSelectedPhoneDeviceId(selected ? selected->id() : QString());
}

// --- Outgoing numbers -------------------------------------------------------------------------

void calls::takeOutgoingNumbers(const QJsonDocument &reply)
{
    list *numbers = m_registry.outgoingNumbers();
    numbers->clear();
    for (const QJsonValue &entry : reply.array()) {
        // Each number is handed the REST manager; the list is rebuilt on every reply, and a reply
        // that is not an array leaves it empty.
        auto number = QSharedPointer<outgoingNumber>::create(&m_rest);
        number->parseFromJSON(entry.toObject());
        numbers->append(number);
    }
    // A selection stays, as the same number of the new list when it is still there: the old
    // object would show what the service said before and live beside its successor.
    const auto fresh = [numbers](const QSharedPointer<outgoingNumber> &held) {
        // The number is looked up by id in the new list. A held number whose id is gone is kept as
        // it is, and null stays null.
        const auto same = held ? numbers->find(held->id()).objectCast<outgoingNumber>() : nullptr;
        return same ? same : held;
    };
    m_registry.setPreviousSelectedOutgoingNumber(
        fresh(m_registry.previousSelectedOutgoingNumber()));
    const auto own = m_registry.ownUser();
    // An existing selection, or having no own user to read preferences from, only refreshes the
    // selection. The own user's preferences are read only when nothing is selected.
    if (m_registry.selectedOutgoingNumber() || !own) {
        m_registry.setSelectedOutgoingNumber(fresh(m_registry.selectedOutgoingNumber()));
        return;
    }
    // The next-call caller id comes before the forced one. When neither id is listed, the
    // selection becomes null.
    auto chosen = numbers->find(own->nextCallCallerId());
    if (!chosen)
        chosen = numbers->find(own->forceCallerId());
    m_registry.setSelectedOutgoingNumber(chosen.objectCast<outgoingNumber>());
}

void calls::userUpdated(const QJsonObject &event)
{
    // Only user updates that carry the forced caller id matter, and only for the own user (matched
    // on baseId).
    if (!event.contains(u"force_callerid_pbx_did_id"))
        return;
    const QString userId = utility::parseString(event.value(u"id"));
    const QString forced = utility::parseString(event.value(u"force_callerid_pbx_did_id"));
    const auto own = m_registry.ownUser();
    if (!own || own->baseId() != userId)
        return;
    const auto number = m_registry.outgoingNumbers()->find(forced).objectCast<outgoingNumber>();
    m_registry.setSelectedOutgoingNumber(number);
    // An id that is not among the outgoing numbers clears the selection and stores "0". For
    // example, a forced id of "17" with no number 17 gives a null selection and a forceCallerId of
    // "0".
    own->setForceCallerId(number ? forced : QStringLiteral("0"));
}

void calls::nextCallCallerIdChanged(const QJsonObject &event)
{
    if (!event.contains(u"pbx_did_id"))
        return;
    const QString userId = utility::parseString(event.value(u"pbx_user_id"));
    const QString numberId = utility::parseString(event.value(u"pbx_did_id"));
    const auto own = m_registry.ownUser();
    if (!own || own->baseId() != userId)
        return;
    // A non-empty id selects that number when it is listed. An unknown id changes nothing, not
    // even the previous selection.
    if (!numberId.isEmpty()) {
        if (const auto number =
                m_registry.outgoingNumbers()->find(numberId).objectCast<outgoingNumber>())
            m_registry.setSelectedOutgoingNumber(number);
        return;
    }
    // The next-call choice has been used: back to the number chosen before it.
    m_registry.setSelectedOutgoingNumber(m_registry.previousSelectedOutgoingNumber());
    m_registry.setPreviousSelectedOutgoingNumber(nullptr);
}

// --- Calls ------------------------------------------------------------------------------------

QString calls::reportFault(const QJsonObject &report)
{
    // Only the shape is checked, and the first fault found is returned. There must be a calls
    // object of at most maxCallsPerReport members, each with a non-empty key and an object value.
    // Its local and remote fields, when present, must be arrays of at most maxLegsPerCall entries.
    // Keys in messages are cut to 64 characters.
    const QJsonValue byGuid = report.value(u"calls");
    if (!byGuid.isObject())
        return QStringLiteral("no calls object");
    const QJsonObject members = byGuid.toObject();
    if (members.size() > maxCallsPerReport)
        return QStringLiteral("too many calls: %1").arg(members.size());
    for (auto it = members.begin(); it != members.end(); ++it) {
        if (it.key().isEmpty())
            return QStringLiteral("call without id");
        if (!it.value().isObject())
            return QStringLiteral("call %1 is no object").arg(it.key().left(64));
        const QJsonObject one = it.value().toObject();
        for (const QString &key : {QStringLiteral("local"), QStringLiteral("remote")}) {
            if (!one.contains(key))
                continue;
            const QJsonValue entries = one.value(key);
            if (!entries.isArray() || entries.toArray().size() > maxLegsPerCall)
                return QStringLiteral("call %1 has an unreadable %2").arg(it.key().left(64), key);
        }
    }
    return {};
}

void calls::parseCalls(const QJsonObject &report)
{
    if (logger::instance()->logWebsocketCallsEvents())
        logger::instance()->info(
            moduleName(this), QStringLiteral("websocket event"),
            QString::fromUtf8(QJsonDocument(report).toJson(QJsonDocument::Compact)));
    // A report that cannot be read says nothing about the calls: they stay as they are.
    if (const QString fault = reportFault(report); !fault.isEmpty()) {
        logger::instance()->warning(moduleName(this), QStringLiteral("calls report dropped"),
                                    fault);
        return;
    }

    list *live = m_registry.calls();
    // Mark and sweep: every listed call is marked deprecated, softphone calls included. Each
    // reported call clears its mark, and removeDeprecated drops whatever is still marked at the
    // end.
    live->deprecateAll();
    const QJsonObject byGuid = report.value(u"calls").toObject();
    // An operator's report lists every call, and most have not changed since the last one:
    // those keep their call as it is, without a fresh object to merge.
    QHash<QString, QJsonObject> reported;
    reported.reserve(byGuid.size());
    // QJsonObject keeps its keys in ascending order.
    for (auto it = byGuid.begin(); it != byGuid.end(); ++it) {
        const QJsonObject json = it.value().toObject();
        reported.insert(it.key(), json);
        // Fast path: when a call's JSON equals the last report's and a listed call has that GUID,
        // the call is kept untouched. Automations and notices are not run again.
        if (const auto last = m_lastReported.constFind(it.key());
            last != m_lastReported.cend() && *last == json) {
            const auto same = live->find(it.key()).objectCast<zov::call>();
            if (same && same->callGuid() == it.key()) {
                same->setDeprecated(false);
                continue;
            }
        }
        auto fresh = QSharedPointer<zov::call>::create(&m_environment);
        fresh->setCallGuid(it.key());
        fresh->parseFromJSON(json);
        // Otherwise the call is matched by GUID, active channel or SIP call id. A softphone call
        // listed before its first report is therefore merged into, not duplicated.
        const auto kept = zov::call::findCall(live, fresh->callGuid(), QString(),
                                              fresh->activeChannel(), fresh->sipCallId());
        if (kept) {
            kept->update(fresh);
            kept->setDeprecated(false);
            // A kept call runs automations on every changed report. Interaction triggers and
            // incoming notices run only for calls new to the list.
            triggerAutomations(*kept);
            continue;
        }
        live->append(fresh);
        fresh->setDeprecated(false);
        fresh->setAncestor();
        triggerAutomations(*fresh);
        checkInteractionsTriggerSettings(fresh);
        // noticeIncomingCall itself checks the user's setting and keeps one notice per call.
        if (fresh->isIncoming())
            noticeIncomingCall(*fresh);
    }
    // A softphone call stays while its SIP call is up, even when one report misses it.
    if (m_sipCallLive) {
        for (const auto &item : live->items()) {
            const auto listed = item.objectCast<zov::call>();
            if (listed && listed->deprecated() && listed->isSipCall() &&
                m_sipCallLive(listed->sipCallId()))
                listed->setDeprecated(false);
        }
    }
    live->removeDeprecated();
    // This is stored only after a report is taken, so a dropped report does not change what the
    // next report is compared with.
    m_lastReported = std::move(reported);
    emit transcriptionStartedChanged();
}

void calls::noticeIncomingCall(zov::call &call)
{
    const auto shared = m_settings.selectedUserShared();
    // There is no notice without a selected user who wants incoming-call notices, nor while the
    // window is active.
    if (!shared || !shared->notifications()->incomingCall() || m_desktop.isWindowActive())
        return;
    // The service's report and the softphone's INVITE of one call are one notice.
    if (!call.firstCallContact() || !call.takeIncomingNotice())
        return;
    const auto party = call.firstCallContact();
    // The notification id joins the type to the GUID, and itemId carries the GUID that
    // notificationUiEvent uses to find the call again.
    m_desktop.showNotification(QStringLiteral("incomingCall") + call.callGuid(),
                               QStringLiteral("withCall"), 99999,
                               {{"itemId", call.callGuid()},
                                {"itemType", QStringLiteral("incomingCall")},
                                {"headerText", tr("Incoming call")},
                                {"subHeaderText", party->fullName()},
                                {"contentText", party->number()},
                                {"iconName", QStringLiteral("call.svg")}});
    emit newIncomingCall();
}

void calls::checkInteractionsTriggerSettings(const QSharedPointer<zov::call> &call)
{
    const auto shared = m_settings.selectedUserShared();
    if (!shared)
        return;
    const QString trigger = shared->showInteractionsTrigger();
    const QString direction = call->direction();
    // Plain triggers fire at once when the direction matches. For example, trigger "out" with
    // direction "OUT" emits now, while trigger "in" with "OUT" falls through and, being no
    // answered trigger, returns.
    if (trigger == u"inout" || (trigger == u"out" && direction == u"OUT") ||
        (trigger == u"in" && direction == u"IN")) {
        emit showInteractions(trigger);
        return;
    }
    QString wanted;
    if (trigger == u"outAnswered")
        wanted = QStringLiteral("OUT");
    else if (trigger == u"inAnswered")
        wanted = QStringLiteral("IN");
    else if (trigger != u"inoutAnswered")
        return;
    // Answered triggers wait for the call's answered signal, and the connection ends with either
    // object. An empty wanted (inoutAnswered) accepts any direction.
    connect(call.data(), &zov::call::answered, this, [this, trigger, wanted](const QString &dir) {
        if (wanted.isEmpty() || dir == wanted)
            emit showInteractions(trigger);
    });
}

void calls::triggerAutomations(zov::call &call)
{
    // Automations need the locally selected user. Without one, nothing runs.
    if (zovPref::user *user = m_settings.qmlSelectedUserLocal())
        call.triggerAutomations(*user->automations());
}

// --- Transcripts ------------------------------------------------------------------------------

void calls::transcriptionSegmentAdded(const QJsonObject &event)
{
    auto segment = QSharedPointer<transcriptionMessage>::create();
    segment->parseFromJSON(event);
    // An event without a transcript id names no call.
    if (segment->transcriptionId().isEmpty())
        return;
    if (const auto listed =
            zov::call::findCallByTranscriptionId(m_registry.calls(), segment->transcriptionId()))
        listed->transcriptionMessages()->append(segment);
}

void calls::transcriptionStartedEvent(const QJsonObject &event)
{
    // An event without meta or transcript_id, or without a matching call, only asks views to
    // reread transcriptionStarted.
    if (event.contains(u"meta") && event.contains(u"transcript_id")) {
        const QJsonObject meta = event.value(u"meta").toObject();
        const QString transcriptId = utility::parseString(event.value(u"transcript_id"));
        if (meta.contains(u"call_id")) {
            const QString guid = utility::parseString(meta.value(u"call_id"));
            // The call is looked up by GUID, with no channel and a SIP call id of -1 passed.
            if (const auto listed =
                    zov::call::findCall(m_registry.calls(), guid, QString(), nullptr, -1))
                listed->setTranscriptionId(transcriptId);
        }
    }
    emit transcriptionStartedChanged();
}

// --- Placing calls and pending actions ----------------------------------------------------------

void calls::processPendingActions()
{
    // Without a device, the method connects itself to the device change once. m_waitingForDevice
    // prevents a second connection and tells the next run to disconnect it.
    if (!m_registry.selectedPhoneDevice()) {
        if (!m_waitingForDevice)
            connect(&m_registry, &models::selectedPhoneDeviceChanged, this,
                    &calls::processPendingActions);
        m_waitingForDevice = true;
        return;
    }
    if (m_waitingForDevice)
        disconnect(&m_registry, &models::selectedPhoneDeviceChanged, this,
                   &calls::processPendingActions);
    m_waitingForDevice = false;

    // Removing an action announces the new count, which calls this again.
    if (m_processing)
        return;
    // m_processing is true only for the loop below and is restored on leaving, so later count
    // changes run the method again.
    const QScopedValueRollback processing(m_processing, true);
    list *pending = m_registry.pendingCmdlActions();
    // The loop walks from the last row, so removing a row leaves the rows still to be visited at
    // their places.
    for (int row = pending->count() - 1; row >= 0; --row) {
        const auto action = pending->at(row).objectCast<pendingCmdlAction>();
        if (!action || !action->confirmed())
            continue;
        if (action->type() == QLatin1String("call")) {
            // Each action is removed before it is carried out, so the nested run triggered by
            // countChanged no longer sees it.
            pending->remove(row);
            call(action->data());
        } else if (action->type() == QLatin1String("hangup")) {
            pending->remove(row);
            qmlHangupSelectedOrFirstCall();
        }
    }
}

} // namespace zov
