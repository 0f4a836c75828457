/*
 * Holds the program's list models, the filtered views over them, the current selections and the
 * unread counters, and emits one change signal per property. Setters that take shared pointers
 * store the value as given. The qml setters take a raw pointer from QML and look the item up again
 * by id, or by call identifiers, in its owning list, so the held pointer shares the list's
 * ownership. Count changes of the calls list move the call selection and drop an ended drag, and
 * search-text changes refilter the chats and queues. Unread counters come from the /unread request
 * and are clamped at zero.
 */
#include "models.h"

#include <algorithm>

#include "audiodevice.h"
#include "call.h"
#include "cfc.h"
#include "chat.h"
#include "language.h"
#include "outgoingnumber.h"
#include "phonedevice.h"
#include "profile.h"
#include "queue.h"
#include "queuecaller.h"
#include "schedule.h"
#include "serverrequest.h"
#include "smsmessage.h"
#include "soundfile.h"
#include "timebasedrouting.h"
#include "transcription.h"
#include "utility.h"
#include "voicemail.h"
#include "webchathistory.h"
#include "webchatsession.h"
#include "webchatsessions.h"

#include <QJsonObject>

namespace zov {

models::models(restAPIManager &rest, QObject *parent)
    : QObject(parent)
    , m_rest(rest)
{
    // Each list gets a fixed object name; setUpViews below then attaches the views to these lists.
    m_languages.setObjectName(QStringLiteral("languagesListModel"));
    m_cfc.setObjectName(QStringLiteral("cfcListModel"));
    m_recordings.setObjectName(QStringLiteral("recordingsListModel"));
    m_voicemails.setObjectName(QStringLiteral("voicemailsListModel"));
    m_callHistory.setObjectName(QStringLiteral("callHistoryListModel"));
    m_profiles.setObjectName(QStringLiteral("profilesListModel"));
    m_audioDevices.setObjectName(QStringLiteral("audioDevicesListModel"));
    m_qtRingAudioDevices.setObjectName(QStringLiteral("qtRingAudioDevicesListModel"));
    m_phoneDevices.setObjectName(QStringLiteral("phoneDevicesListModel"));
    m_chats.setObjectName(QStringLiteral("chatsListModel"));
    m_queues.setObjectName(QStringLiteral("queuesListModel"));
    m_queuesCallers.setObjectName(QStringLiteral("queuesCallersListModel"));
    m_allQueuesHistory.setObjectName(QStringLiteral("allQueuesHistoryListModel"));
    m_calls.setObjectName(QStringLiteral("callsListModel"));
    m_smsMessages.setObjectName(QStringLiteral("smsMessagesListModel"));
    m_colors.setObjectName(QStringLiteral("colorsListModel"));
    m_versions.setObjectName(QStringLiteral("versionsListModel"));
    m_pendingCmdlActions.setObjectName(QStringLiteral("pendingCmdlActionsListModel"));
    m_webchatSessions.setObjectName(QStringLiteral("webchatSessionsListModel"));
    m_webchatSessionHistory.setObjectName(QStringLiteral("webchatSessionHistoryListModel"));
    m_omnigroups.setObjectName(QStringLiteral("omnigroupsListModel"));
    m_outgoingCalls.setObjectName(QStringLiteral("outgoingCallsListModel"));
    setUpViews();

    // The own-profiles filter reads m_ownUser, so it is re-run when the user changes.
    connect(this, &models::ownUserChanged, &m_ownProfiles, &listProxy::invalidate);
    // The visible chat and queue views, filtered elsewhere, re-run their filters on each
    // search-text change, and the contacts model gets the same text.
    connect(this, &models::searchTextChanged, &m_visibleChats, &listProxy::invalidate);
    connect(this, &models::searchTextChanged, &m_visibleQueues, &listProxy::invalidate);
    connect(this, &models::searchTextChanged, this,
            [this] { m_contactsModel.setGlobalSearchText(m_searchText); });
    // Both slots run on every count change, in this order: the selection is settled before an
    // ended drag is dropped.
    connect(&m_calls, &list::countChanged, this, &models::updateSelectedCall);
    connect(&m_calls, &list::countChanged, this, &models::dropEndedDraggingCall);
    // Both session views re-run their filters when the session count changes.
    connect(&m_webchatSessions, &list::countChanged, &m_reservedWebchatSessions,
            &listProxy::invalidate);
    connect(&m_webchatSessions, &list::countChanged, &m_unreservedWebchatSessions,
            &listProxy::invalidate);
}

// Attaches each view to its source list and gives it a filter that is called with a source row.
void models::setUpViews()
{
    // The chats and queues managers set the filters and the order of the visible chats and
    // queues when `modules` builds them.
    const auto itemAt = [](const zov::list &source, int row) { return source.at(row); };

    m_newRecordings.setSourceModel(&m_recordings);
    // Keeps the first ten rows in source order: with 25 recordings, rows 0 to 9 pass.
    m_newRecordings.setFilterFunction([](int row) { return row < 10; });

    m_ownProfiles.setSourceModel(&m_profiles);
    // No profile passes while no own user is set; otherwise a profile passes when its user id
    // equals the own user's base id.
    m_ownProfiles.setFilterFunction([this, itemAt](int row) {
        const auto entry = itemAt(m_profiles, row).objectCast<profile>();
        return m_ownUser && entry && entry->userId() == m_ownUser->baseId();
    });

    // Builds a filter that keeps input devices when `input` is true and output devices otherwise;
    // rows that are not audio devices never pass.
    const auto deviceFilter = [this, itemAt](bool input) {
        return [this, itemAt, input](int row) {
            const auto device = itemAt(m_audioDevices, row).objectCast<audioDevice>();
            return device && (input ? device->isInput() : device->isOutput());
        };
    };
    m_inputAudioDevices.setSourceModel(&m_audioDevices);
    m_inputAudioDevices.setFilterFunction(deviceFilter(true));
    m_outputAudioDevices.setSourceModel(&m_audioDevices);
    m_outputAudioDevices.setFilterFunction(deviceFilter(false));
    // The ring view uses the output filter, so it lists the same devices as the output view.
    m_ringAudioDevices.setSourceModel(&m_audioDevices);
    m_ringAudioDevices.setFilterFunction(deviceFilter(false));

    m_visibleChats.setSourceModel(&m_chats);
    m_visibleQueues.setSourceModel(&m_queues);

    m_queuesOwnCallers.setSourceModel(&m_queuesCallers);
    m_queuesOwnCallers.setFilterFunction([this, itemAt](int row) {
        const auto caller = itemAt(m_queuesCallers, row).objectCast<queueCaller>();
        return caller && caller->loggedInQueue(m_queues);
    });

    m_outgoingCalls.setSourceModel(&m_calls);
    // Only calls whose direction is exactly "OUT" pass; the comparison keeps case.
    m_outgoingCalls.setFilterFunction([this, itemAt](int row) {
        const auto entry = itemAt(m_calls, row).objectCast<call>();
        return entry && entry->direction() == QLatin1String("OUT");
    });
    m_callsWithCallTravel.setSourceModel(&m_calls);
    m_callsWithCallTravel.setFilterFunction([this, itemAt](int row) {
        const auto entry = itemAt(m_calls, row).objectCast<call>();
        return entry && entry->callTravel()->count() > 0;
    });

    m_reservedWebchatSessions.setSourceModel(&m_webchatSessions);
    m_reservedWebchatSessions.setFilterFunction(
        [this](int row) { return webchatSessions::reservedSessionsFilter(*this, row); });
    m_unreservedWebchatSessions.setSourceModel(&m_webchatSessions);
    m_unreservedWebchatSessions.setFilterFunction(
        [this](int row) { return webchatSessions::unreservedSessionsFilter(*this, row); });
}

// Stores a shared pointer as given and emits through the member-function pointer only when the
// pointer changes; passing the held value again emits nothing.
template <class Item>
void models::holdSelection(QSharedPointer<Item> &held, const QSharedPointer<Item> &value,
                           changeSignal changed)
{
    if (held == value)
        return;
    held = value;
    emit(this->*changed)();
}

// QML hands over a raw pointer, and the list's own shared pointer for the same id is stored
// instead. An id that the list lacks stores null but still emits, and null clears the selection.
template <class Item>
void models::writeSelection(QSharedPointer<Item> &held, Item *value, const zov::list &source,
                            changeSignal changed)
{
    if (held.data() == value)
        return;
    held = value ? source.find(value->id()).template objectCast<Item>() : nullptr;
    emit(this->*changed)();
}

// Like writeSelection, but the contact is looked up by id across the contacts model rather than in
// one list.
void models::writeContact(QSharedPointer<zov::contact> &held, zov::contact *value,
                          changeSignal changed)
{
    if (held.data() == value)
        return;
    held = value ? contactsModel::findContactById(value->id()) : nullptr;
    emit(this->*changed)();
}

// The call is looked up again in the calls list from its guid, active channel and SIP call id.
void models::writeCall(QSharedPointer<zov::call> &held, zov::call *value, changeSignal changed)
{
    if (held.data() == value)
        return;
    held = value ? call::findCall(&m_calls, value->callGuid(), QString(), value->activeChannel(),
                                  value->sipCallId())
                 : nullptr;
    emit(this->*changed)();
}

void models::writeOutgoingNumber(QSharedPointer<zov::outgoingNumber> &held,
                                 zov::outgoingNumber *value, changeSignal changed)
{
    // The early return needs a held number, so null arriving while nothing is held still looks up
    // entry "0"; an id missing from the outgoing numbers list stores null.
    if (held && held.data() == value)
        return;
    // No number means the profile's own caller id, the entry "0".
    const QString id = value ? value->id() : QStringLiteral("0");
    held = m_outgoingNumbers.find(id).objectCast<zov::outgoingNumber>();
    emit(this->*changed)();
}

void models::assignCounter(int &counter, int value, changeSignal changed)
{
    // The service and the feed report an unknown count as -1: it counts none, so the badge's
    // sum never wraps.
    value = std::max(0, value);
    // Example: -1 arrives as 0, and when the counter already is 0 no signal goes out.
    if (counter == value)
        return;
    counter = value;
    emit(this->*changed)();
}

void models::setSelectedLanguage(const QSharedPointer<zov::language> &value)
{
    holdSelection(m_selectedLanguage, value, &models::selectedLanguageChanged);
}

void models::setSelectedSoundFile(const QSharedPointer<zov::soundFile> &value)
{
    holdSelection(m_selectedSoundFile, value, &models::selectedSoundFileChanged);
}

void models::setSelectedCfc(const QSharedPointer<zov::cfc> &value)
{
    holdSelection(m_selectedCfc, value, &models::selectedCfcChanged);
}

void models::setSelectedTimeBasedRouting(const QSharedPointer<zov::timeBasedRouting> &value)
{
    holdSelection(m_selectedTimeBasedRouting, value, &models::selectedTimeBasedRoutingChanged);
}

void models::setSelectedTbrSchedule(const QSharedPointer<zov::schedule> &value)
{
    holdSelection(m_selectedTbrSchedule, value, &models::selectedTbrScheduleChanged);
}

void models::setSelectedPhoneDevice(const QSharedPointer<zov::phoneDevice> &value)
{
    holdSelection(m_selectedPhoneDevice, value, &models::selectedPhoneDeviceChanged);
}

void models::setSelectedChat(const QSharedPointer<zov::chat> &value)
{
    holdSelection(m_selectedChat, value, &models::selectedChatChanged);
}

void models::setSelectedQueue(const QSharedPointer<zov::queue> &value)
{
    holdSelection(m_selectedQueue, value, &models::selectedQueueChanged);
}

void models::setSelectedContact(const QSharedPointer<zov::contact> &value)
{
    holdSelection(m_selectedContact, value, &models::selectedContactChanged);
}

void models::setDraggingContact(const QSharedPointer<zov::contact> &value)
{
    holdSelection(m_draggingContact, value, &models::draggingContactChanged);
}

void models::setContactDragTarget(const QSharedPointer<zov::contact> &value)
{
    holdSelection(m_contactDragTarget, value, &models::contactDragTargetChanged);
}

void models::setSelectedOutgoingNumber(const QSharedPointer<zov::outgoingNumber> &value)
{
    holdSelection(m_selectedOutgoingNumber, value, &models::selectedOutgoingNumberChanged);
}

void models::setPreviousSelectedOutgoingNumber(const QSharedPointer<zov::outgoingNumber> &value)
{
    holdSelection(m_previousSelectedOutgoingNumber, value,
                  &models::previousSelectedOutgoingNumberChanged);
}

void models::setSelectedCall(const QSharedPointer<zov::call> &value)
{
    holdSelection(m_selectedCall, value, &models::selectedCallChanged);
}

void models::setDraggingCall(const QSharedPointer<zov::call> &value)
{
    holdSelection(m_draggingCall, value, &models::draggingCallChanged);
}

void models::setSelectedSmsMessage(const QSharedPointer<zov::smsMessage> &value)
{
    holdSelection(m_selectedSmsMessage, value, &models::selectedSmsMessageChanged);
}

// The held pointer is of the listItem type, so the value is cast up to let the template deduce one
// Item type.
void models::setSelectedTranscription(const QSharedPointer<zov::transcription> &value)
{
    holdSelection(m_selectedTranscription, value.staticCast<zov::listItem>(),
                  &models::selectedTranscriptionChanged);
}

void models::setNextWaitingWebchatSession(const QSharedPointer<zov::webchatSession> &value)
{
    holdSelection(m_nextWaitingWebchatSession, value, &models::nextWaitingWebchatSessionChanged);
}

void models::selectWebchatSessionHistory(const QSharedPointer<zov::webchatHistory> &value)
{
    holdSelection(m_selectedWebchatSessionHistory, value,
                  &models::selectedWebchatSessionHistoryChanged);
}

// The six unread setters all go through assignCounter, so negative values count as zero.
void models::setUnreadRecordingsCount(int value)
{
    assignCounter(m_unreadRecordingsCount, value, &models::unreadRecordingsCountChanged);
}

void models::setUnreadVoicemailsCount(int value)
{
    assignCounter(m_unreadVoicemailsCount, value, &models::unreadVoicemailsCountChanged);
}

void models::setUnreadTicketsCommonCount(int value)
{
    assignCounter(m_unreadTicketsCommonCount, value, &models::unreadTicketsCommonCountChanged);
}

void models::setUnreadMissedCallsCount(int value)
{
    assignCounter(m_unreadMissedCallsCount, value, &models::unreadMissedCallsCountChanged);
}

void models::setUnreadChatMessagesCount(int value)
{
    assignCounter(m_unreadChatMessagesCount, value, &models::unreadChatMessagesCountChanged);
}

void models::setUnreadWebchatMessagesCount(int value)
{
    assignCounter(m_unreadWebchatMessagesCount, value, &models::unreadWebchatMessagesCountChanged);
}

// The qml setters below pair each selection with the list its items come from; contacts, calls and
// outgoing numbers have their own lookups.
void models::qmlSetSelectedSoundFile(zov::soundFile *value)
{
    writeSelection(m_selectedSoundFile, value, m_soundFiles, &models::selectedSoundFileChanged);
}

void models::qmlSetSelectedCfc(zov::cfc *value)
{
    writeSelection(m_selectedCfc, value, m_cfc, &models::selectedCfcChanged);
}

void models::qmlSetSelectedVoicemail(zov::voicemail *value)
{
    writeSelection(m_selectedVoicemail, value, m_voicemails, &models::selectedVoicemailChanged);
}

void models::qmlSetSelectedTimeBasedRouting(zov::timeBasedRouting *value)
{
    writeSelection(m_selectedTimeBasedRouting, value, m_timeBasedRoutings,
                   &models::selectedTimeBasedRoutingChanged);
}

void models::qmlSetSelectedTbrSchedule(zov::schedule *value)
{
    writeSelection(m_selectedTbrSchedule, value, m_tbrScheduleList,
                   &models::selectedTbrScheduleChanged);
}

void models::qmlSetSelectedPhoneDevice(zov::phoneDevice *value)
{
    writeSelection(m_selectedPhoneDevice, value, m_phoneDevices,
                   &models::selectedPhoneDeviceChanged);
}

void models::qmlSetSelectedChat(zov::chat *value)
{
    writeSelection(m_selectedChat, value, m_chats, &models::selectedChatChanged);
}

void models::qmlSetSelectedQueue(zov::queue *value)
{
    writeSelection(m_selectedQueue, value, m_queues, &models::selectedQueueChanged);
}

void models::qmlSetSelectedContact(zov::contact *value)
{
    writeContact(m_selectedContact, value, &models::selectedContactChanged);
}

void models::qmlSetDraggingContact(zov::contact *value)
{
    writeContact(m_draggingContact, value, &models::draggingContactChanged);
}

void models::qmlSetContactDragTarget(zov::contact *value)
{
    writeContact(m_contactDragTarget, value, &models::contactDragTargetChanged);
}

void models::qmlSetSelectedSmsMessage(zov::smsMessage *value)
{
    writeSelection(m_selectedSmsMessage, value, m_smsMessages, &models::selectedSmsMessageChanged);
}

void models::qmlSetNextWaitingWebchatSession(zov::webchatSession *value)
{
    writeSelection(m_nextWaitingWebchatSession, value, m_webchatSessions,
                   &models::nextWaitingWebchatSessionChanged);
}

void models::qmlSelectWebchatSessionHistory(zov::webchatHistory *value)
{
    writeSelection(m_selectedWebchatSessionHistory, value, m_webchatSessionHistory,
                   &models::selectedWebchatSessionHistoryChanged);
}

void models::qmlSetSelectedCall(zov::call *value)
{
    writeCall(m_selectedCall, value, &models::selectedCallChanged);
}

void models::qmlSetDraggingCall(zov::call *value)
{
    writeCall(m_draggingCall, value, &models::draggingCallChanged);
}

void models::qmlSetSelectedOutgoingNumber(zov::outgoingNumber *value)
{
    writeOutgoingNumber(m_selectedOutgoingNumber, value, &models::selectedOutgoingNumberChanged);
}

void models::qmlSetPreviousSelectedOutgoingNumber(zov::outgoingNumber *value)
{
    writeOutgoingNumber(m_previousSelectedOutgoingNumber, value,
                        &models::previousSelectedOutgoingNumberChanged);
}

// A contact id that the contacts model lacks clears the own user and answers false without
// emitting ownUserChanged; a found one answers true even when it already was the own user.
bool models::setOwnUser(const QString &id)
{
    const auto found = contactsModel::findContactById(id);
    if (!found) {
        m_ownUser.reset();
        return false;
    }
    holdSelection(m_ownUser, found, &models::ownUserChanged);
    return true;
}

// An id not in the languages list selects null.
void models::selectLanguage(const QString &languageId)
{
    setSelectedLanguage(m_languages.find(languageId).objectCast<language>());
}

void models::selectWebchatSession(const QSharedPointer<zov::webchatSession> &session)
{
    if (m_selectedWebchatSession == session)
        return;
    // Stored first: the sessions' selection hooks that run below ask for the selected one.
    m_selectedWebchatSession = session;
    // Passes the new session, or null, to the sessions' own selection handling before the change
    // signal goes out.
    webchatSessions::selectSession(m_webchatSessions, session);
    emit selectedWebchatSessionChanged();
}

void models::unselectWebchatSession(const QSharedPointer<zov::webchatSession> &session)
{
    // Only clears when the given session is the selected one, compared by pointer; a null session
    // changes nothing.
    if (session && m_selectedWebchatSession == session)
        selectWebchatSession(nullptr);
}

void models::qmlSelectWebchatSession(zov::webchatSession *value)
{
    if (m_selectedWebchatSession.data() == value)
        return;
    // The list's shared pointer for the id is selected; an id the list lacks selects null.
    selectWebchatSession(value ? m_webchatSessions.find(value->id()).objectCast<webchatSession>()
                               : nullptr);
}

void models::qmlUnselectWebchatSession(zov::webchatSession *session)
{
    // Unlike unselectWebchatSession this compares ids, so another object with the selected
    // session's id also clears the selection.
    if (session && m_selectedWebchatSession && m_selectedWebchatSession->id() == session->id())
        selectWebchatSession(nullptr);
}

void models::setSelectedWebchatSessionById(const QString &id)
{
    selectWebchatSession(m_webchatSessions.find(id).objectCast<webchatSession>());
}

void models::qmlSetSelectedWebchatSessionHistory(zov::webchatHistory *entry, zov::list *source)
{
    // The history item is looked up in the list the caller names; a null source changes nothing,
    // and a missing id selects null.
    if (!source || m_selectedWebchatSessionHistory.data() == entry)
        return;
    selectWebchatSessionHistory(entry ? source->find(entry->id()).objectCast<webchatHistory>()
                                      : nullptr);
}

void models::setSearchText(const QString &text)
{
    // An unchanged text emits nothing, so the views are not refiltered.
    if (m_searchText == text)
        return;
    m_searchText = text;
    emit searchTextChanged();
}

void models::updateSelectedCall()
{
    // Example: calls [A, B] with A selected; the user starts C, so the list becomes [A, B, C] with
    // C going OUT, and C is selected. If A ends instead, the list lacks it and the first call
    // takes over. An empty list clears the selection, and with none selected the first call is
    // chosen.
    QSharedPointer<zov::call> next = m_selectedCall;
    if (m_calls.count() == 0) {
        next.reset();
    } else if (m_selectedCall && !m_calls.contains(m_selectedCall)) {
        next = m_calls.at(0).objectCast<zov::call>();
    } else if (m_selectedCall) {
        // A call the user starts takes the selection; a new incoming one does not.
        const auto last = m_calls.at(m_calls.count() - 1).objectCast<zov::call>();
        // This branch runs on every count change, so removing another call while the last one is
        // outgoing also moves the selection to it.
        if (last && last->direction() == QLatin1String("OUT"))
            next = last;
    } else {
        next = m_calls.at(0).objectCast<zov::call>();
    }
    // Goes through holdSelection, so selectedCallChanged is emitted only when the pick differs.
    holdSelection(m_selectedCall, next, &models::selectedCallChanged);
}

void models::dropEndedDraggingCall()
{
    // A dragged call that has left the calls list is let go.
    if (m_draggingCall && !m_calls.contains(m_draggingCall))
        setDraggingCall(nullptr);
}

void models::updateUnreadCounters()
{
    // Sends a request for /unread through the REST manager and passes the reply's object to
    // takeUnreadCounters.
    serverRequest::get(m_rest, this, QStringLiteral("/unread"),
                       [this](const QJsonDocument &reply) { takeUnreadCounters(reply.object()); });
}

void models::takeUnreadCounters(const QJsonObject &reply)
{
    // Each key of the reply maps to the setter of one counter; the webchat counter is not among
    // them.
    const std::pair<const char16_t *, void (models::*)(int)> counters[] = {
        {u"recording", &models::setUnreadRecordingsCount},
        {u"voicemail", &models::setUnreadVoicemailsCount},
        {u"chatmessage", &models::setUnreadChatMessagesCount},
        {u"callhistory", &models::setUnreadMissedCallsCount},
    };
    // A count that is no number is unknown (-1); the setters count it as none.
    const auto count = [](const QJsonValue &value) { return utility::parseInt(value, -1); };
    for (const auto &[key, setter] : counters) {
        // An absent key leaves its counter as it is.
        if (reply.contains(key))
            (this->*setter)(count(reply.value(key)));
    }
    const QJsonValue ticket = reply.value(u"ticket");
    // Unlike the keys above, a missing or non-object ticket resets this counter to 0. Example:
    // {"voicemail": 3, "ticket": {"common_vm": 2}} sets voicemails to 3 and tickets to 2, leaving
    // recordings, chat messages and missed calls unchanged.
    setUnreadTicketsCommonCount(ticket.isObject() ? count(ticket.toObject().value(u"common_vm"))
                                                  : 0);
}

} // namespace zov
