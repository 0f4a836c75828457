/*
 * Keeps one call as the service reports it and drives what follows from it: ring and waiting
 * tones, the ringing notification, automations, running times and the transcript. parseFromJSON
 * fills a plain snapshot; update merges a newer snapshot into the kept call, and setAncestor turns
 * the kept object live by connecting its tick to updateTimes and its dataChanged signal to
 * triggerAutomations, then starts tones, timers and requests. The callEnvironment given at
 * construction supplies the desktop, REST client, registry, store, tone factory and tick interval,
 * and its uses check for null. Legs (channels) and parties (callContacts) sit in list models, and
 * ringChannels filters the legs that ring for the user.
 */
#include "call.h"

#include "audio.h"
#include "autom.h"
#include "avatar.h"
#include "contactsenvironment.h"
#include "models.h"
#include "notifier.h"
#include "ownserviceurls.h"
#include "restapimanager.h"
#include "serverrequest.h"
#include "settings.h"
#include "transcriptionmessage.h"
#include "user.h"
#include "utility.h"

#include <QJsonArray>
#include <QUrl>

namespace zov {

namespace {

// The direction the service gives an incoming call; outgoing calls are compared against "OUT".
const QLatin1String incoming("IN");

// Keyed by guid, so answering and destruction both remove the notification held under this call's
// id.
QString notificationId(const QString &guid)
{
    return QStringLiteral("incomingCall") + guid;
}
} // namespace

call::call(const callEnvironment *environment)
    : m_environment(environment)
{
    // Without an environment the tick is 1000 ms, which makes updateTimes count seconds.
    m_tickTimer.setInterval(environment ? environment->tickInterval
                                        : std::chrono::milliseconds(1000));
    // An answered call rings no more: its notification goes.
    connect(this, &call::answered, this, [this] {
        if (m_environment && m_environment->desktop)
            m_environment->desktop->removeNotification(notificationId(m_server.callGuid));
    });
}

call::~call()
{
    // Only the kept call has side effects when it goes; snapshot objects are destroyed silently.
    if (!m_isAncestor)
        return;
    // Set first, so triggerAutomations does nothing from here on, even when reached through
    // dataChanged.
    m_deleting = true;
    emit aboutToDelete();
    triggerHangupAutomations();
    refreshRingChannels();
    // The notification is removed only while the call is incoming and still rings for the user.
    if (containsRingChannel() && m_server.direction == incoming && m_environment &&
        m_environment->desktop)
        m_environment->desktop->removeNotification(notificationId(m_server.callGuid));
}

// clang-format off
void call::setCallGuid(const QString &value) { if (assign(m_server.callGuid, value)) { setId(value); emit dataChanged(); } }
// Each setter emits dataChanged only when assign reports a change, and on a kept call dataChanged
// also runs triggerAutomations.
void call::setStatus(ContactStatus::Enum value) { if (assign(m_server.status, value)) emit dataChanged(); }
void call::setAdded(const QDateTime &value) { if (assign(m_server.added, value)) emit dataChanged(); }
void call::setUserId(const QString &value) { if (assign(m_server.userId, value)) emit dataChanged(); }
void call::setDid(const QString &value) { if (assign(m_server.did, value)) emit dataChanged(); }
void call::setDirection(const QString &value) { if (assign(m_server.direction, value)) emit dataChanged(); }
void call::setDiversion(const QString &value) { if (assign(m_server.diversion, value)) emit dataChanged(); }
void call::setAtxferId(const QString &value) { if (assign(m_server.atxferId, value)) emit dataChanged(); }
void call::setDuration(int value) { if (assign(m_server.duration, value)) emit dataChanged(); }
void call::setTalktime(int value) { if (assign(m_server.talktime, value)) emit dataChanged(); }
void call::setHoldDuration(int value) { if (assign(m_holdDuration, value)) emit dataChanged(); }
void call::setRecordingId(const QString &value) { if (assign(m_recordingId, value)) emit dataChanged(); }
void call::setRecordingDuration(int value) { if (assign(m_recordingDuration, value)) emit dataChanged(); }
void call::setArchived(bool value) { if (assign(m_archived, value)) emit dataChanged(); }
// Unlike the other setters, this emits nothing and requests no transcript.
void call::setTranscriptionId(const QString &value) { m_transcriptionId = value; }
void call::setFirstCallContact(const QSharedPointer<callContact> &value) { if (assign(m_firstCallContact, value)) emit dataChanged(); }
// clang-format on

void call::setActiveChannel(const QSharedPointer<channel> &value)
{
    // Setting the same leg again emits nothing.
    if (m_activeChannel == value)
        return;
    m_activeChannel = value;
    // answered goes out on any change of the active leg, and through the constructor's connection
    // it removes the ringing notification.
    emit answered(m_server.direction);
    emit dataChanged();
}

// --- Look-ups ---------------------------------------------------------------------------------

QSharedPointer<call> call::findCall(const zov::list *calls, const QString &guid,
                                    const QString &number, const QSharedPointer<channel> &leg,
                                    int sipCallId, int *row)
{
    // row is -1 whenever no call matches.
    if (row)
        *row = -1;
    if (!calls)
        return {};
    for (int i = 0; i < calls->count(); ++i) {
        const auto candidate = calls->at(i).objectCast<call>();
        if (!candidate)
            continue;
        // A call matches by guid, by one of its legs (id or softphone id), by its softphone call
        // id, or by its first party's number; the first row that matches in any way wins. Example:
        // with an empty guid, no leg and sipCallId -1, the number alone decides.
        const bool same = (!guid.isEmpty() && candidate->callGuid() == guid) ||
                          (leg && candidate->findChannel(leg->id(), leg->sipCallId())) ||
                          (sipCallId != -1 && candidate->sipCallId() == sipCallId) ||
                          (candidate->m_firstCallContact && !number.isEmpty() &&
                           candidate->m_firstCallContact->number() == number);
        if (same) {
            if (row)
                *row = i;
            return candidate;
        }
    }
    return {};
}

QSharedPointer<call> call::findCallByTranscriptionId(const zov::list *calls, const QString &id)
{
    if (!calls)
        return {};
    for (const auto &item : calls->items()) {
        const auto candidate = item.objectCast<call>();
        if (candidate && candidate->m_transcriptionId == id)
            return candidate;
    }
    return {};
}

QSharedPointer<channel> call::findChannel(const QString &id, int sipCallId) const
{
    for (const auto &item : m_channels.items()) {
        const auto leg = item.objectCast<channel>();
        // An empty id and a sipCallId of -1 match nothing.
        if (leg && ((!id.isEmpty() && leg->id() == id) ||
                    (sipCallId != -1 && leg->sipCallId() == sipCallId)))
            return leg;
    }
    return {};
}

int call::sipCallId() const
{
    // The first leg, in list order, that has a softphone call id gives the call's; -1 when none
    // has one.
    for (const auto &item : m_channels.items()) {
        const auto leg = item.objectCast<channel>();
        if (leg && leg->sipCallId() != -1)
            return leg->sipCallId();
    }
    return -1;
}

QSharedPointer<phoneDevice> call::activePhoneDevice() const
{
    return m_activeChannel ? m_activeChannel->phoneDevice() : nullptr;
}

QSharedPointer<channel> call::firstRingChannel() const
{
    for (const auto &item : m_channels.items()) {
        const auto leg = item.objectCast<channel>();
        if (leg && leg->status() == ChannelStatus::Ring)
            return leg;
    }
    return {};
}

bool call::ringsForUser(const channel &leg) const
{
    // Example: a ringing softphone leg on an outgoing call rings for the user only once the call
    // is moved to a device.
    return leg.status() == ChannelStatus::Ring &&
           (m_server.direction == incoming || m_movedToDevice) &&
           (leg.isSipChannel() || leg.answer());
}

zov::listProxy *call::ringChannels()
{
    // Made on first use: most snapshots are parsed into calls that nobody shows.
    if (!m_ringChannels.sourceModel()) {
        m_ringChannels.setSourceModel(&m_channels);
        m_ringChannels.setFilterFunction([this](int row) {
            const auto leg = m_channels.at(row).objectCast<channel>();
            return leg && ringsForUser(*leg);
        });
    }
    return &m_ringChannels;
}

void call::refreshRingChannels()
{
    // Before ringChannels is first asked for there is no proxy to refresh.
    if (m_ringChannels.sourceModel())
        m_ringChannels.invalidate();
}

bool call::containsRingChannel() const
{
    for (const auto &item : m_channels.items()) {
        const auto leg = item.objectCast<channel>();
        if (leg && ringsForUser(*leg))
            return true;
    }
    return false;
}

bool call::containsIncomingRingChannel() const
{
    // Looser than containsRingChannel: any ringing leg counts, whether or not it is a softphone
    // leg or answers.
    if (m_server.direction != incoming && !m_movedToDevice)
        return false;
    for (const auto &item : m_channels.items()) {
        const auto leg = item.objectCast<channel>();
        if (leg && leg->status() == ChannelStatus::Ring)
            return true;
    }
    return false;
}

bool call::isIncoming()
{
    // Re-running the filter here also keeps views of ringChannels current.
    refreshRingChannels();
    return containsRingChannel() && m_server.direction == incoming;
}

// --- Names ------------------------------------------------------------------------------------

QString call::callContactName(const QSharedPointer<zov::callContact> &party) const
{
    if (!party)
        return {};
    // A name the exchange marks with "RET:" is a return call's label and is shown as sent.
    if (party->name().startsWith(QLatin1String("RET:")))
        return party->name();
    // Without a linked contact the party's own name shows, or its number when the name is empty.
    if (!party->contact())
        return party->name().isEmpty() ? party->number() : party->name();
    return party->contact()->fullName();
}

// Unlike callContactName, a name marked "RET:" is not kept as sent when a contact is linked.
QString call::displayContactName(zov::callContact *party) const
{
    if (!party)
        return {};
    if (!party->contact())
        return party->name().isEmpty() ? party->number() : party->name();
    return party->contact()->fullName();
}

QString call::callContactNameOrNumber(const QSharedPointer<zov::callContact> &party) const
{
    const QString name = callContactName(party);
    // Falls back to the number when no name is found.
    return name.isEmpty() && party ? party->number() : name;
}

QString call::contactName() const
{
    return callContactName(m_firstCallContact);
}

QString call::contactNumber() const
{
    return m_firstCallContact ? m_firstCallContact->number() : QString();
}

QString call::contactNameOrNumber() const
{
    return callContactNameOrNumber(m_firstCallContact);
}

QString call::conferenceExtraName() const
{
    QStringList names;
    // Row 0 is the shown first party; every other party takes a line of its own, so three parties
    // give two lines.
    for (int row = 1; row < m_callContacts.count(); ++row)
        names.append(callContactNameOrNumber(m_callContacts.at(row).objectCast<callContact>()));
    return names.join(QLatin1Char('\n'));
}

QString call::contactAvatar() const
{
    const QSharedPointer<contact> party =
        m_firstCallContact ? m_firstCallContact->contact() : QSharedPointer<contact>();
    if (!party)
        return {};
    // A cached picture wins over the service's address.
    if (const QSharedPointer<avatar> picture = party->selectedAvatar();
        picture && !picture->cacheUrl().isEmpty())
        return picture->cacheUrl();
    // The picture is not in the cache (yet): the service's address of the contact's avatar,
    // noted as the program's own so that the screens fetch it with the user's token.
    if (party->avatarId().isEmpty() || !m_environment || !m_environment->rest)
        return {};
    return ownServiceUrls::add(m_environment->rest->apiUrl(),
                               QStringLiteral("/user/") + contactsEnvironment::segment(party->baseId())
                                   + QStringLiteral("/avatar/")
                                   + contactsEnvironment::segment(party->avatarId())
                                   + QStringLiteral("/image"))
        .toString(QUrl::FullyEncoded);
}

// --- Automations ------------------------------------------------------------------------------

QList<std::pair<QString, QString>> call::automationVariables() const
{
    // The PSTN and diversion numbers are always set; the remote values come only with a first
    // party, and the REMOTE_ and CALLER variables carry the same number and name.
    QList<std::pair<QString, QString>> variables = {
        {QStringLiteral("$(INCOMING_PSTN_NUMBER)"), m_server.did},
        {QStringLiteral("$(INCOMING_DIVERSION_NUMBER)"), m_server.diversion}};
    if (m_firstCallContact) {
        const QString number = m_firstCallContact->number();
        const QString name = m_firstCallContact->name();
        variables.append({QStringLiteral("$(REMOTE_NUMBER)"), number});
        variables.append({QStringLiteral("$(REMOTE_NAME)"), name});
        variables.append({QStringLiteral("$(CALLERNUMBER)"), number});
        variables.append({QStringLiteral("$(CALLERNAME)"), name});
    }
    return variables;
}

bool call::checkAutomationPhoneDevices(const QSharedPointer<zovPref::autom> &automation) const
{
    // An automation limited to devices, with no device listed, never matches.
    if (automation->triggerOnAllPhoneDevices())
        return true;
    for (const QString &deviceId : automation->phoneDevicesIds()) {
        for (const auto &item : m_channels.items()) {
            const auto leg = item.objectCast<channel>();
            if (leg && leg->phoneDevice() && leg->phoneDevice()->id() == deviceId)
                return true;
        }
    }
    return false;
}

void call::triggerAutomations(const zov::list &automations)
{
    // Runs on each dataChanged of the kept call; m_triggeredAutomationIds makes each automation
    // run at most once for the call.
    if (m_deleting)
        return;
    const auto variables = automationVariables();
    const bool isIn = m_server.direction == incoming;
    const bool isOut = m_server.direction == QLatin1String("OUT");
    const bool activeUp = m_activeChannel && m_activeChannel->status() == ChannelStatus::Up;
    for (const auto &item : automations.items()) {
        const auto automation = item.objectCast<zovPref::autom>();
        if (!automation)
            continue;
        const QString id = automation->id();
        // The first trigger that matches runs it; later ones find it run.
        const auto run = [&] {
            m_triggeredAutomationIds.insert(id);
            automation->trigger(variables);
        };
        const auto pending = [&] { return !m_triggeredAutomationIds.contains(id); };
        // The incoming trigger fires only while the call rings for the user and is not yet
        // answered.
        if (pending() && m_firstCallContact && automation->triggerOnIncomingCall() && isIn &&
            containsRingChannel() && !m_activeChannel && checkAutomationPhoneDevices(automation))
            run();
        if (pending() && m_firstCallContact && automation->triggerOnOutgoingCall() && isOut &&
            checkAutomationPhoneDevices(automation))
            run();
        // The answer triggers need an active leg.
        if (!m_activeChannel)
            continue;
        // m_answerAutomationsDone starts true when the call was already answered on becoming the
        // kept call, so a call picked up elsewhere first fires no incoming-answer automation.
        if (pending() && automation->triggerOnIncomingCallAnswer() && isIn && activeUp &&
            !m_answerAutomationsDone && checkAutomationPhoneDevices(automation)) {
            // One incoming-answer automation per call.
            m_answerAutomationsDone = true;
            run();
        }
        if (pending() && automation->triggerOnOutgoingCallAnswer() && isOut && activeUp &&
            checkAutomationPhoneDevices(automation))
            run();
    }
}

// --- Parsing and merging ----------------------------------------------------------------------

bool call::parseFromJSON(const QJsonObject &json)
{
    readDateTime(json, u"added", m_server.added);
    readString(json, u"did", m_server.did);
    readString(json, u"diversion", m_server.diversion);
    readString(json, u"direction", m_server.direction);
    readInt(json, u"duration", m_server.duration);
    readInt(json, u"talktime", m_server.talktime);
    readString(json, u"transcript_id", m_transcriptionId);
    if (json.contains(u"hold")) {
        // The service reports a held call with an object {"duration": ...}; false or null is a
        // call that is not on hold.
        const QJsonValue hold = json.value(u"hold");
        // A held call's object counts as on hold whatever it holds; any other value goes through
        // parseBool.
        m_hold = hold.isObject() || utility::parseBool(hold);
        if (hold.isObject())
            readInt(hold.toObject(), u"duration", m_holdDuration);
    }
    if (json.contains(u"recording")) {
        const QJsonObject recording = json.value(u"recording").toObject();
        m_recordingId = utility::parseString(recording.value(u"id"));
        // A recording without a duration reads as -1.
        m_recordingDuration = utility::parseInt(recording.value(u"duration"), -1);
    }
    if (json.contains(u"atxfer"))
        m_server.atxferId = utility::parseString(json.value(u"atxfer").toObject().value(u"id"));
    if (json.contains(u"local")) {
        list *devices = m_environment && m_environment->registry
                            ? m_environment->registry->phoneDevices()
                            : nullptr;
        for (const QJsonValue &entry : json.value(u"local").toArray()) {
            if (!entry.isObject())
                continue;
            auto leg = QSharedPointer<channel>::create(devices);
            leg->parseFromJSON(entry.toObject());
            m_channels.append(leg);
            // When several legs are up, the last one in the list becomes the active leg.
            if (leg->status() == ChannelStatus::Up)
                m_activeChannel = leg;
        }
    }
    if (json.contains(u"remote")) {
        for (const QJsonValue &entry : json.value(u"remote").toArray()) {
            if (!entry.isObject())
                continue;
            auto party = QSharedPointer<callContact>::create();
            party->parseFromJSON(entry.toObject());
            m_callContacts.append(party);
        }
        // The first party listed becomes the call's shown party.
        m_firstCallContact = m_callContacts.at(0).objectCast<callContact>();
    }
    refreshRingChannels();
    // A fresh object rings, counts and asks for nothing: only the kept call does (setAncestor).
    if (m_isAncestor) {
        startTicking();
        handleTones();
        requestTranscriptionOnce();
    }
    emit dataChanged();
    return true;
}

/*
 * The merge of a newer snapshot into the kept call:
 * - the service's own fields are copied; the transcript id only when the snapshot has one;
 * - mute flags are only ever set by a snapshot, never cleared (the softphone clears them);
 * - hold is the user's: a snapshot only confirms a pending hold request;
 * - legs are merged by id or softphone call id, so a leg keeps its object and its softphone
 *   call id; legs the snapshot no longer has go; the active leg is the merged one;
 * - parties are replaced only by a snapshot that has some.
 */
bool call::update(const QSharedPointer<zov::listItem> &other)
{
    const auto newer = other.objectCast<call>();
    if (!newer)
        return false;
    setDeprecated(newer->deprecated());
    // A changed guid keeps the list's id in step with the call.
    if (m_server.callGuid != newer->m_server.callGuid)
        listItem::setId(newer->m_server.callGuid);
    // The whole server record is replaced, direction and guid included.
    m_server = newer->m_server;
    m_archived = newer->m_archived;
    if (!newer->m_transcriptionId.isEmpty())
        m_transcriptionId = newer->m_transcriptionId;
    if (newer->m_transcriptionMessages.count() > 0)
        m_transcriptionMessages.update(newer->m_transcriptionMessages);
    m_microphoneMuted = m_microphoneMuted || newer->m_microphoneMuted;
    m_speakersMuted = m_speakersMuted || newer->m_speakersMuted;
    // Example: the user asked for hold, so m_holdBlocked is true; a snapshot with hold sets m_hold
    // and clears the block, and a snapshot without hold leaves both untouched.
    if (m_holdBlocked && newer->m_hold) {
        m_hold = true;
        m_holdBlocked = false;
        emit holdBlockedChanged();
    }
    m_recordingId = newer->m_recordingId;
    m_recordingDuration = newer->m_recordingDuration;

    // Mark and sweep: every leg is marked stale, the snapshot's legs clear the mark on the legs
    // they match or are added, and the rest are removed.
    m_channels.deprecateAll();
    for (const auto &item : newer->m_channels.items()) {
        const auto leg = item.objectCast<channel>();
        if (!leg)
            continue;
        if (const auto kept = findChannel(leg->id(), leg->sipCallId())) {
            kept->update(leg);
            kept->setDeprecated(false);
        } else {
            leg->setDeprecated(false);
            m_channels.append(leg);
        }
    }
    m_channels.removeDeprecated();

    // Read before the active leg is replaced, so answered goes out only when the call goes from
    // unanswered to answered.
    const bool wasAnswered = !m_activeChannel.isNull();
    // The snapshot's active leg as this call now holds it: its own object, not the snapshot's.
    const auto active = newer->m_activeChannel;
    m_activeChannel = active ? findChannel(active->id(), active->sipCallId()) : nullptr;
    // When the merged legs do not hold it, the snapshot's own object stays active.
    if (active && !m_activeChannel)
        m_activeChannel = active;

    if (newer->m_callContacts.count() > 0)
        m_callContacts.reset(newer->m_callContacts);
    if (newer->m_firstCallContact)
        m_firstCallContact = newer->m_firstCallContact;

    refreshRingChannels();
    if (m_isAncestor) {
        startTicking();
        handleTones();
        requestTranscriptionOnce();
        requestHistory();
        requestCallTravel();
    }
    emit dataChanged();
    // answered follows dataChanged, so its handlers see the merged call.
    if (!wasAnswered && m_activeChannel)
        emit answered(m_server.direction);
    return true;
}

void call::setAncestor()
{
    if (m_isAncestor)
        return;
    m_isAncestor = true;
    // A call that is already answered when it is kept fires no incoming-answer automation.
    m_answerAutomationsDone = !m_activeChannel.isNull();
    // UniqueConnection keeps a single connection to each slot.
    connect(&m_tickTimer, &QTimer::timeout, this, &call::updateTimes, Qt::UniqueConnection);
    connect(this, &listItem::dataChanged, this, qOverload<>(&call::triggerAutomations),
            Qt::UniqueConnection);
    startTicking();
    handleTones();
    requestTranscriptionOnce();
    requestHistory();
    requestCallTravel();
    emit dataChanged();
}

void call::startTicking()
{
    // QTimer::start restarts a running timer, so each parse or merge of the kept call starts the
    // interval over.
    m_tickTimer.start();
}

void call::updateTimes()
{
    // Each tick adds one to the duration, adds one to the talk time only while the active leg is
    // up, and adds one to the recording length only while there is a recording. Example: an up,
    // recorded call on the 1000 ms tick gains a second on all three and emits dataChanged three
    // times.
    if (m_activeChannel && m_activeChannel->status() == ChannelStatus::Up) {
        ++m_server.talktime;
        emit dataChanged();
    }
    ++m_server.duration;
    emit dataChanged();
    if (!m_recordingId.isEmpty()) {
        ++m_recordingDuration;
        emit dataChanged();
    }
}

// --- Tones ------------------------------------------------------------------------------------

callTone &call::tone()
{
    // The tone is made on first use; without a factory, or when the factory gives none, a silent
    // tone stands in, so callers always get one.
    if (!m_ringTone) {
        if (m_environment && m_environment->makeTone)
            m_ringTone = m_environment->makeTone();
        if (!m_ringTone)
            m_ringTone = std::make_unique<silentTone>();
    }
    return *m_ringTone;
}

void call::handleTones()
{
    // A call that no longer rings for the user stops and clears any tone.
    if (!containsRingChannel()) {
        if (m_ringTone) {
            m_ringTone->stop();
            m_ringTone->setSource({});
        }
        return;
    }
    const auto user =
        m_environment && m_environment->store ? m_environment->store->selectedUserLocal() : nullptr;
    if (!user)
        return;
    zovPref::audio *audio = user->audio();
    // A tone already playing is left alone, and nothing starts when the user wants neither tone.
    if ((m_ringTone && m_ringTone->isPlaying()) ||
        (!audio->playRingTone() && !audio->playWaitingTone()))
        return;
    callTone &ring = tone();
    ring.stop();
    ring.setSource({});
    ring.setVolume(float(audio->ringToneSoundLevel()));
    ring.setLoopCount(-2);

    // Another call that is up and not held makes this a waiting ring.
    bool waiting = false;
    // Another call that neither rings for the user nor is held makes this a waiting ring.
    if (audio->playWaitingTone() && m_environment->registry) {
        for (const auto &item : m_environment->registry->calls()->items()) {
            const auto otherCall = item.objectCast<call>();
            if (!otherCall || otherCall.data() == this)
                continue;
            if (!otherCall->containsRingChannel() && !otherCall->hold()) {
                waiting = true;
                break;
            }
        }
    }
    const QString file = waiting ? audio->waitingToneFile() : audio->ringToneFile();
    if (file.isEmpty())
        return;
    // A waiting tone plays even when the ring tone is off; the ring tone plays only when it is on.
    if (waiting || audio->playRingTone())
        ring.play(QUrl::fromLocalFile(file).toString(), audio->qtRingDeviceId());
}

// --- Transcript -------------------------------------------------------------------------------

void call::requestTranscriptionOnce()
{
    // One request for each transcript id: a new id asks again, and a repeat of the same id does
    // not.
    if (!m_isAncestor || m_transcriptionId.isEmpty() ||
        m_transcriptionId == m_requestedTranscriptionId)
        return;
    m_requestedTranscriptionId = m_transcriptionId;
    requestTranscription();
}

void call::requestTranscription()
{
    if (!m_environment || !m_environment->rest || m_transcriptionId.isEmpty())
        return;
    // Copied so the reply tags its segments with the id it was asked for, even if the call's id
    // changes meanwhile.
    const QString transcriptId = m_transcriptionId;
    serverRequest::get(
        *m_environment->rest, this,
        QStringLiteral("/transcript/") + QString::fromLatin1(utility::escape(transcriptId)),
        [this, transcriptId](const QJsonDocument &reply) {
            const QJsonObject body = reply.object();
            // A reply without text adds nothing.
            if (!body.contains(u"text"))
                return;
            for (const QJsonValue &entry : body.value(u"text").toArray()) {
                auto segment = QSharedPointer<transcriptionMessage>::create();
                segment->setTranscriptionId(transcriptId);
                segment->parseFromApiJSON(entry.toObject());
                // The live feed may have brought the same segment already.
                if (!segment->id().isEmpty() && m_transcriptionMessages.contains(segment->id()))
                    continue;
                m_transcriptionMessages.append(segment);
            }
        });
}

} // namespace zov
