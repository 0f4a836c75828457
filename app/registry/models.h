#pragma once

#include "contactsmodel.h"
#include "list.h"
#include "listproxy.h"

#include <QObject>
#include <QSharedPointer>

namespace zov {

// The items are only named here, so that including the registry stays cheap.
class call;
class cfc;
class chat;
class contact;
class language;
class outgoingNumber;
class phoneDevice;
class queue;
class restAPIManager;
class schedule;
class smsMessage;
class soundFile;
class timeBasedRouting;
class transcription;
class voicemail;
class webchatHistory;
class webchatSession;

/*
 * Everything the user interface shows as a list or as a current item: the server lists, the
 * sorted and filtered views over them, the item selected in each screen, the item being
 * dragged, the search text and the unread counters. The managers fill the lists and call the
 * setters; QML binds to the properties (ZOVApplication.models) and writes the selections.
 *
 * A selection from QML arrives as a raw object; the registry then holds the shared entry with
 * the same id from the list the selection belongs to, so QML never owns an item. Only the call
 * selection corrects itself when its call leaves the list.
 */
class models : public QObject
{
    Q_OBJECT
    Q_MOC_INCLUDE("call.h")
    Q_MOC_INCLUDE("cfc.h")
    Q_MOC_INCLUDE("chat.h")
    Q_MOC_INCLUDE("language.h")
    Q_MOC_INCLUDE("outgoingnumber.h")
    Q_MOC_INCLUDE("phonedevice.h")
    Q_MOC_INCLUDE("queue.h")
    Q_MOC_INCLUDE("schedule.h")
    Q_MOC_INCLUDE("smsmessage.h")
    Q_MOC_INCLUDE("soundfile.h")
    Q_MOC_INCLUDE("timebasedrouting.h")
    Q_MOC_INCLUDE("voicemail.h")
    Q_MOC_INCLUDE("webchathistory.h")
    Q_MOC_INCLUDE("webchatsession.h")
    Q_PROPERTY(zov::list *languages READ languages CONSTANT)
    Q_PROPERTY(zov::list *trayNotifications READ trayNotifications CONSTANT)
    Q_PROPERTY(zov::list *soundFiles READ soundFiles CONSTANT)
    Q_PROPERTY(zov::list *cfc READ cfc CONSTANT)
    Q_PROPERTY(zov::list *recordings READ recordings CONSTANT)
    Q_PROPERTY(zov::list *voicemails READ voicemails CONSTANT)
    Q_PROPERTY(zov::list *callHistory READ callHistory CONSTANT)
    Q_PROPERTY(zov::list *timeBasedRoutings READ timeBasedRoutings CONSTANT)
    Q_PROPERTY(zov::list *messageTemplates READ messageTemplates CONSTANT)
    Q_PROPERTY(zov::list *profiles READ profiles CONSTANT)
    Q_PROPERTY(zov::list *transcriptions READ transcriptions CONSTANT)
    Q_PROPERTY(zov::list *audioDevices READ audioDevices CONSTANT)
    Q_PROPERTY(zov::list *qtRingAudioDevices READ qtRingAudioDevices CONSTANT)
    Q_PROPERTY(zov::list *phoneDevices READ phoneDevices CONSTANT)
    Q_PROPERTY(zov::list *chats READ chats CONSTANT)
    Q_PROPERTY(zov::list *queues READ queues CONSTANT)
    Q_PROPERTY(zov::list *queuesCallers READ queuesCallers CONSTANT)
    Q_PROPERTY(zov::list *allQueuesHistory READ allQueuesHistory CONSTANT)
    Q_PROPERTY(zov::list *allQueuesWebchatsHistory READ allQueuesWebchatsHistory CONSTANT)
    Q_PROPERTY(zov::list *outgoingNumbers READ outgoingNumbers CONSTANT)
    Q_PROPERTY(zov::list *calls READ calls CONSTANT)
    Q_PROPERTY(zov::list *smsMessages READ smsMessages CONSTANT)
    Q_PROPERTY(zov::list *colors READ colors CONSTANT)
    Q_PROPERTY(zov::list *versions READ versions CONSTANT)
    Q_PROPERTY(zov::list *pendingCmdlActions READ pendingCmdlActions CONSTANT)
    Q_PROPERTY(zov::list *webchatSessions READ webchatSessions CONSTANT)
    Q_PROPERTY(zov::list *webchatSessionHistory READ webchatSessionHistory CONSTANT)
    Q_PROPERTY(zov::list *omnigroups READ omnigroups CONSTANT)
    Q_PROPERTY(zov::contactsModel *contactsModel READ contactsModel CONSTANT)
    Q_PROPERTY(zov::listProxy *newRecordings READ newRecordings CONSTANT)
    Q_PROPERTY(zov::listProxy *ownProfiles READ ownProfiles CONSTANT)
    Q_PROPERTY(zov::listProxy *inputAudioDevices READ inputAudioDevices CONSTANT)
    Q_PROPERTY(zov::listProxy *outputAudioDevices READ outputAudioDevices CONSTANT)
    Q_PROPERTY(zov::listProxy *ringAudioDevices READ ringAudioDevices CONSTANT)
    Q_PROPERTY(zov::listProxy *visibleChats READ visibleChats CONSTANT)
    Q_PROPERTY(zov::listProxy *visibleQueues READ visibleQueues CONSTANT)
    Q_PROPERTY(zov::listProxy *queuesOwnCallers READ queuesOwnCallers CONSTANT)
    Q_PROPERTY(zov::listProxy *outgoingCalls READ outgoingCalls CONSTANT)
    Q_PROPERTY(zov::listProxy *callsWithCallTravel READ callsWithCallTravel CONSTANT)
    Q_PROPERTY(zov::listProxy *reservedWebchatSessions READ reservedWebchatSessions CONSTANT)
    Q_PROPERTY(zov::listProxy *unreservedWebchatSessions READ unreservedWebchatSessions CONSTANT)
    Q_PROPERTY(
        zov::language *selectedLanguage READ qmlSelectedLanguage NOTIFY selectedLanguageChanged)
    Q_PROPERTY(zov::soundFile *selectedSoundFile READ qmlSelectedSoundFile WRITE
                   qmlSetSelectedSoundFile NOTIFY selectedSoundFileChanged)
    Q_PROPERTY(
        zov::cfc *selectedCfc READ qmlSelectedCfc WRITE qmlSetSelectedCfc NOTIFY selectedCfcChanged)
    Q_PROPERTY(zov::voicemail *selectedVoicemail READ qmlSelectedVoicemail WRITE
                   qmlSetSelectedVoicemail NOTIFY selectedVoicemailChanged)
    Q_PROPERTY(zov::timeBasedRouting *selectedTimeBasedRouting READ qmlSelectedTimeBasedRouting
                   WRITE qmlSetSelectedTimeBasedRouting NOTIFY selectedTimeBasedRoutingChanged)
    Q_PROPERTY(zov::schedule *selectedTbrSchedule READ qmlSelectedTbrSchedule WRITE
                   qmlSetSelectedTbrSchedule NOTIFY selectedTbrScheduleChanged)
    Q_PROPERTY(zov::phoneDevice *selectedPhoneDevice READ qmlSelectedPhoneDevice WRITE
                   qmlSetSelectedPhoneDevice NOTIFY selectedPhoneDeviceChanged)
    Q_PROPERTY(zov::chat *selectedChat READ qmlSelectedChat WRITE qmlSetSelectedChat NOTIFY
                   selectedChatChanged)
    Q_PROPERTY(zov::queue *selectedQueue READ qmlSelectedQueue WRITE qmlSetSelectedQueue NOTIFY
                   selectedQueueChanged)
    Q_PROPERTY(zov::contact *ownUser READ qmlOwnUser NOTIFY ownUserChanged)
    Q_PROPERTY(zov::contact *selectedContact READ qmlSelectedContact WRITE qmlSetSelectedContact
                   NOTIFY selectedContactChanged)
    Q_PROPERTY(zov::contact *draggingContact READ qmlDraggingContact WRITE qmlSetDraggingContact
                   NOTIFY draggingContactChanged)
    Q_PROPERTY(zov::contact *contactDragTarget READ qmlContactDragTarget WRITE
                   qmlSetContactDragTarget NOTIFY contactDragTargetChanged)
    Q_PROPERTY(zov::outgoingNumber *selectedOutgoingNumber READ qmlSelectedOutgoingNumber WRITE
                   qmlSetSelectedOutgoingNumber NOTIFY selectedOutgoingNumberChanged)
    Q_PROPERTY(
        zov::outgoingNumber *previousSelectedOutgoingNumber READ qmlPreviousSelectedOutgoingNumber
            WRITE qmlSetPreviousSelectedOutgoingNumber NOTIFY previousSelectedOutgoingNumberChanged)
    Q_PROPERTY(zov::call *selectedCall READ qmlSelectedCall WRITE qmlSetSelectedCall NOTIFY
                   selectedCallChanged)
    Q_PROPERTY(zov::call *draggingCall READ qmlDraggingCall WRITE qmlSetDraggingCall NOTIFY
                   draggingCallChanged)
    Q_PROPERTY(zov::smsMessage *selectedSmsMessage READ qmlSelectedSmsMessage WRITE
                   qmlSetSelectedSmsMessage NOTIFY selectedSmsMessageChanged)
    Q_PROPERTY(zov::listItem *selectedTranscription READ qmlSelectedTranscription NOTIFY
                   selectedTranscriptionChanged)
    Q_PROPERTY(zov::webchatSession *selectedWebchatSession READ qmlSelectedWebchatSession WRITE
                   qmlSelectWebchatSession NOTIFY selectedWebchatSessionChanged)
    Q_PROPERTY(zov::webchatSession *nextWaitingWebchatSession READ qmlNextWaitingWebchatSession
                   WRITE qmlSetNextWaitingWebchatSession NOTIFY nextWaitingWebchatSessionChanged)
    Q_PROPERTY(
        zov::webchatHistory *selectedWebchatSessionHistory READ qmlSelectedWebchatSessionHistory
            WRITE qmlSelectWebchatSessionHistory NOTIFY selectedWebchatSessionHistoryChanged)
    Q_PROPERTY(int unreadRecordingsCount READ unreadRecordingsCount WRITE setUnreadRecordingsCount
                   NOTIFY unreadRecordingsCountChanged)
    Q_PROPERTY(int unreadVoicemailsCount READ unreadVoicemailsCount WRITE setUnreadVoicemailsCount
                   NOTIFY unreadVoicemailsCountChanged)
    Q_PROPERTY(int unreadTicketsCommonCount READ unreadTicketsCommonCount WRITE
                   setUnreadTicketsCommonCount NOTIFY unreadTicketsCommonCountChanged)
    Q_PROPERTY(int unreadMissedCallsCount READ unreadMissedCallsCount WRITE
                   setUnreadMissedCallsCount NOTIFY unreadMissedCallsCountChanged)
    Q_PROPERTY(int unreadChatMessagesCount READ unreadChatMessagesCount WRITE
                   setUnreadChatMessagesCount NOTIFY unreadChatMessagesCountChanged)
    Q_PROPERTY(int unreadWebchatMessagesCount READ unreadWebchatMessagesCount WRITE
                   setUnreadWebchatMessagesCount NOTIFY unreadWebchatMessagesCountChanged)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged)

public:
    // The REST client asks for the unread counters.
    explicit models(restAPIManager &rest, QObject *parent = nullptr);

    // Lists and views.
    zov::list *languages() { return &m_languages; }
    zov::list *trayNotifications() { return &m_trayNotifications; }
    zov::list *soundFiles() { return &m_soundFiles; }
    zov::list *cfc() { return &m_cfc; }
    zov::list *recordings() { return &m_recordings; }
    zov::list *voicemails() { return &m_voicemails; }
    zov::list *callHistory() { return &m_callHistory; }
    zov::list *timeBasedRoutings() { return &m_timeBasedRoutings; }
    zov::list *messageTemplates() { return &m_messageTemplates; }
    zov::list *profiles() { return &m_profiles; }
    zov::list *transcriptions() { return &m_transcriptions; }
    zov::list *audioDevices() { return &m_audioDevices; }
    zov::list *qtRingAudioDevices() { return &m_qtRingAudioDevices; }
    zov::list *phoneDevices() { return &m_phoneDevices; }
    zov::list *chats() { return &m_chats; }
    zov::list *queues() { return &m_queues; }
    zov::list *queuesCallers() { return &m_queuesCallers; }
    zov::list *allQueuesHistory() { return &m_allQueuesHistory; }
    zov::list *allQueuesWebchatsHistory() { return &m_allQueuesWebchatsHistory; }
    zov::list *outgoingNumbers() { return &m_outgoingNumbers; }
    zov::list *calls() { return &m_calls; }
    zov::list *smsMessages() { return &m_smsMessages; }
    zov::list *colors() { return &m_colors; }
    zov::list *versions() { return &m_versions; }
    zov::list *pendingCmdlActions() { return &m_pendingCmdlActions; }
    zov::list *webchatSessions() { return &m_webchatSessions; }
    zov::list *webchatSessionHistory() { return &m_webchatSessionHistory; }
    zov::list *omnigroups() { return &m_omnigroups; }
    zov::list *contactScheduleList() { return &m_contactScheduleList; }
    zov::list *tbrScheduleList() { return &m_tbrScheduleList; }
    zov::list *iconList() { return &m_iconList; }
    zov::contactsModel *contactsModel() { return &m_contactsModel; }
    zov::listProxy *newRecordings() { return &m_newRecordings; }
    zov::listProxy *ownProfiles() { return &m_ownProfiles; }
    zov::listProxy *inputAudioDevices() { return &m_inputAudioDevices; }
    zov::listProxy *outputAudioDevices() { return &m_outputAudioDevices; }
    zov::listProxy *ringAudioDevices() { return &m_ringAudioDevices; }
    zov::listProxy *visibleChats() { return &m_visibleChats; }
    zov::listProxy *visibleQueues() { return &m_visibleQueues; }
    zov::listProxy *queuesOwnCallers() { return &m_queuesOwnCallers; }
    zov::listProxy *outgoingCalls() { return &m_outgoingCalls; }
    zov::listProxy *callsWithCallTravel() { return &m_callsWithCallTravel; }
    zov::listProxy *reservedWebchatSessions() { return &m_reservedWebchatSessions; }
    zov::listProxy *unreservedWebchatSessions() { return &m_unreservedWebchatSessions; }

    // Selections: the shared entry, and the raw object for QML.
    QSharedPointer<zov::language> selectedLanguage() const { return m_selectedLanguage; }
    zov::language *qmlSelectedLanguage() const { return m_selectedLanguage.data(); }
    QSharedPointer<zov::soundFile> selectedSoundFile() const { return m_selectedSoundFile; }
    zov::soundFile *qmlSelectedSoundFile() const { return m_selectedSoundFile.data(); }
    QSharedPointer<zov::cfc> selectedCfc() const { return m_selectedCfc; }
    zov::cfc *qmlSelectedCfc() const { return m_selectedCfc.data(); }
    QSharedPointer<zov::voicemail> selectedVoicemail() const { return m_selectedVoicemail; }
    zov::voicemail *qmlSelectedVoicemail() const { return m_selectedVoicemail.data(); }
    QSharedPointer<zov::timeBasedRouting> selectedTimeBasedRouting() const
    {
        return m_selectedTimeBasedRouting;
    }
    zov::timeBasedRouting *qmlSelectedTimeBasedRouting() const
    {
        return m_selectedTimeBasedRouting.data();
    }
    QSharedPointer<zov::schedule> selectedTbrSchedule() const { return m_selectedTbrSchedule; }
    zov::schedule *qmlSelectedTbrSchedule() const { return m_selectedTbrSchedule.data(); }
    QSharedPointer<zov::phoneDevice> selectedPhoneDevice() const { return m_selectedPhoneDevice; }
    zov::phoneDevice *qmlSelectedPhoneDevice() const { return m_selectedPhoneDevice.data(); }
    QSharedPointer<zov::chat> selectedChat() const { return m_selectedChat; }
    zov::chat *qmlSelectedChat() const { return m_selectedChat.data(); }
    QSharedPointer<zov::queue> selectedQueue() const { return m_selectedQueue; }
    zov::queue *qmlSelectedQueue() const { return m_selectedQueue.data(); }
    QSharedPointer<zov::contact> ownUser() const { return m_ownUser; }
    zov::contact *qmlOwnUser() const { return m_ownUser.data(); }
    QSharedPointer<zov::contact> selectedContact() const { return m_selectedContact; }
    zov::contact *qmlSelectedContact() const { return m_selectedContact.data(); }
    QSharedPointer<zov::contact> draggingContact() const { return m_draggingContact; }
    zov::contact *qmlDraggingContact() const { return m_draggingContact.data(); }
    QSharedPointer<zov::contact> contactDragTarget() const { return m_contactDragTarget; }
    zov::contact *qmlContactDragTarget() const { return m_contactDragTarget.data(); }
    QSharedPointer<zov::outgoingNumber> selectedOutgoingNumber() const
    {
        return m_selectedOutgoingNumber;
    }
    zov::outgoingNumber *qmlSelectedOutgoingNumber() const
    {
        return m_selectedOutgoingNumber.data();
    }
    QSharedPointer<zov::outgoingNumber> previousSelectedOutgoingNumber() const
    {
        return m_previousSelectedOutgoingNumber;
    }
    zov::outgoingNumber *qmlPreviousSelectedOutgoingNumber() const
    {
        return m_previousSelectedOutgoingNumber.data();
    }
    QSharedPointer<zov::call> selectedCall() const { return m_selectedCall; }
    zov::call *qmlSelectedCall() const { return m_selectedCall.data(); }
    QSharedPointer<zov::call> draggingCall() const { return m_draggingCall; }
    zov::call *qmlDraggingCall() const { return m_draggingCall.data(); }
    QSharedPointer<zov::smsMessage> selectedSmsMessage() const { return m_selectedSmsMessage; }
    zov::smsMessage *qmlSelectedSmsMessage() const { return m_selectedSmsMessage.data(); }
    QSharedPointer<zov::listItem> selectedTranscription() const { return m_selectedTranscription; }
    zov::listItem *qmlSelectedTranscription() const { return m_selectedTranscription.data(); }
    QSharedPointer<zov::webchatSession> selectedWebchatSession() const
    {
        return m_selectedWebchatSession;
    }
    zov::webchatSession *qmlSelectedWebchatSession() const
    {
        return m_selectedWebchatSession.data();
    }
    QSharedPointer<zov::webchatSession> nextWaitingWebchatSession() const
    {
        return m_nextWaitingWebchatSession;
    }
    zov::webchatSession *qmlNextWaitingWebchatSession() const
    {
        return m_nextWaitingWebchatSession.data();
    }
    QSharedPointer<zov::webchatHistory> selectedWebchatSessionHistory() const
    {
        return m_selectedWebchatSessionHistory;
    }
    zov::webchatHistory *qmlSelectedWebchatSessionHistory() const
    {
        return m_selectedWebchatSessionHistory.data();
    }

    // Setters of the managers: hold the given entry (null allowed) and signal when it differs.
    void setSelectedLanguage(const QSharedPointer<zov::language> &value);
    void setSelectedSoundFile(const QSharedPointer<zov::soundFile> &value);
    void setSelectedCfc(const QSharedPointer<zov::cfc> &value);
    void setSelectedTimeBasedRouting(const QSharedPointer<zov::timeBasedRouting> &value);
    void setSelectedTbrSchedule(const QSharedPointer<zov::schedule> &value);
    void setSelectedPhoneDevice(const QSharedPointer<zov::phoneDevice> &value);
    void setSelectedChat(const QSharedPointer<zov::chat> &value);
    void setSelectedQueue(const QSharedPointer<zov::queue> &value);
    void setSelectedContact(const QSharedPointer<zov::contact> &value);
    void setDraggingContact(const QSharedPointer<zov::contact> &value);
    void setContactDragTarget(const QSharedPointer<zov::contact> &value);
    void setSelectedOutgoingNumber(const QSharedPointer<zov::outgoingNumber> &value);
    void setPreviousSelectedOutgoingNumber(const QSharedPointer<zov::outgoingNumber> &value);
    void setSelectedCall(const QSharedPointer<zov::call> &value);
    void setDraggingCall(const QSharedPointer<zov::call> &value);
    void setSelectedSmsMessage(const QSharedPointer<zov::smsMessage> &value);
    void setSelectedTranscription(const QSharedPointer<zov::transcription> &value);
    void setNextWaitingWebchatSession(const QSharedPointer<zov::webchatSession> &value);
    void selectWebchatSessionHistory(const QSharedPointer<zov::webchatHistory> &value);
    int unreadRecordingsCount() const { return m_unreadRecordingsCount; }
    void setUnreadRecordingsCount(int value);
    int unreadVoicemailsCount() const { return m_unreadVoicemailsCount; }
    void setUnreadVoicemailsCount(int value);
    int unreadTicketsCommonCount() const { return m_unreadTicketsCommonCount; }
    void setUnreadTicketsCommonCount(int value);
    int unreadMissedCallsCount() const { return m_unreadMissedCallsCount; }
    void setUnreadMissedCallsCount(int value);
    int unreadChatMessagesCount() const { return m_unreadChatMessagesCount; }
    void setUnreadChatMessagesCount(int value);
    int unreadWebchatMessagesCount() const { return m_unreadWebchatMessagesCount; }
    void setUnreadWebchatMessagesCount(int value);
    // The own user by contact id; false (and no signal) when the id names no contact, which
    // leaves no own user.
    bool setOwnUser(const QString &id);
    void selectWebchatSession(const QSharedPointer<zov::webchatSession> &session);
    void unselectWebchatSession(const QSharedPointer<zov::webchatSession> &session);
    QString searchText() const { return m_searchText; }
    void setSearchText(const QString &text);

    // QML writers: hold the entry with the object's id from the selection's list.
    void qmlSetSelectedSoundFile(zov::soundFile *value);
    void qmlSetSelectedCfc(zov::cfc *value);
    void qmlSetSelectedVoicemail(zov::voicemail *value);
    void qmlSetSelectedTimeBasedRouting(zov::timeBasedRouting *value);
    void qmlSetSelectedTbrSchedule(zov::schedule *value);
    void qmlSetSelectedPhoneDevice(zov::phoneDevice *value);
    void qmlSetSelectedChat(zov::chat *value);
    void qmlSetSelectedQueue(zov::queue *value);
    void qmlSetSelectedContact(zov::contact *value);
    void qmlSetDraggingContact(zov::contact *value);
    void qmlSetContactDragTarget(zov::contact *value);
    void qmlSetSelectedOutgoingNumber(zov::outgoingNumber *value);
    void qmlSetPreviousSelectedOutgoingNumber(zov::outgoingNumber *value);
    void qmlSetSelectedCall(zov::call *value);
    void qmlSetDraggingCall(zov::call *value);
    void qmlSetSelectedSmsMessage(zov::smsMessage *value);
    void qmlSelectWebchatSession(zov::webchatSession *value);
    void qmlSetNextWaitingWebchatSession(zov::webchatSession *value);
    void qmlSelectWebchatSessionHistory(zov::webchatHistory *value);
    Q_INVOKABLE void selectLanguage(const QString &languageId);
    Q_INVOKABLE void qmlUnselectWebchatSession(zov::webchatSession *session);
    Q_INVOKABLE void setSelectedWebchatSessionById(const QString &id);
    Q_INVOKABLE void qmlSetSelectedWebchatSessionHistory(zov::webchatHistory *entry,
                                                         zov::list *source);

public slots:
    // Asks the service for the unread counters ("/unread").
    void updateUnreadCounters();

signals:
    void searchTextChanged();
    void selectedLanguageChanged();
    void selectedSoundFileChanged();
    void selectedCfcChanged();
    void selectedChatChanged();
    void selectedQueueChanged();
    void selectedContactChanged();
    void draggingContactChanged();
    void contactDragTargetChanged();
    void selectedCallChanged();
    void selectedWebchatSessionChanged();
    void selectedWebchatSessionHistoryChanged();
    void nextWaitingWebchatSessionChanged();
    void draggingCallChanged();
    void selectedOutgoingNumberChanged();
    void previousSelectedOutgoingNumberChanged();
    void selectedPhoneDeviceChanged();
    void selectedSmsMessageChanged();
    void selectedTranscriptionChanged();
    void selectedVoicemailChanged();
    void selectedTimeBasedRoutingChanged();
    void selectedTbrScheduleChanged();
    void unreadMissedCallsCountChanged();
    void unreadTicketsCommonCountChanged();
    void unreadRecordingsCountChanged();
    void unreadVoicemailsCountChanged();
    void unreadChatMessagesCountChanged();
    void unreadWebchatMessagesCountChanged();
    void ownUserChanged();

private slots:
    void updateSelectedCall();
    // An ended call is dragged no more: held here, it would keep its hang-up work from running.
    void dropEndedDraggingCall();

private:
    using changeSignal = void (models::*)();

    void setUpViews();
    void takeUnreadCounters(const QJsonObject &reply);
    template <class Item>
    void holdSelection(QSharedPointer<Item> &held, const QSharedPointer<Item> &value,
                       changeSignal changed);
    template <class Item>
    void writeSelection(QSharedPointer<Item> &held, Item *value, const zov::list &source,
                        changeSignal changed);
    void writeContact(QSharedPointer<zov::contact> &held, zov::contact *value,
                      changeSignal changed);
    void writeCall(QSharedPointer<zov::call> &held, zov::call *value, changeSignal changed);
    void writeOutgoingNumber(QSharedPointer<zov::outgoingNumber> &held, zov::outgoingNumber *value,
                             changeSignal changed);
    void assignCounter(int &counter, int value, changeSignal changed);

    restAPIManager &m_rest;
    zov::list m_languages;
    zov::list m_trayNotifications;
    zov::list m_soundFiles;
    zov::list m_cfc;
    zov::list m_recordings;
    zov::list m_voicemails;
    zov::list m_callHistory;
    zov::list m_timeBasedRoutings;
    zov::list m_messageTemplates;
    zov::list m_profiles;
    zov::list m_transcriptions;
    zov::list m_audioDevices;
    zov::list m_qtRingAudioDevices;
    zov::list m_phoneDevices;
    zov::list m_chats;
    zov::list m_queues;
    zov::list m_queuesCallers;
    zov::list m_allQueuesHistory;
    zov::list m_allQueuesWebchatsHistory;
    zov::list m_outgoingNumbers;
    zov::list m_calls;
    zov::list m_smsMessages;
    zov::list m_colors;
    zov::list m_versions;
    zov::list m_pendingCmdlActions;
    zov::list m_webchatSessions;
    zov::list m_webchatSessionHistory;
    zov::list m_omnigroups;
    zov::list m_contactScheduleList;
    zov::list m_tbrScheduleList;
    zov::list m_iconList;
    zov::contactsModel m_contactsModel;
    zov::listProxy m_newRecordings;
    zov::listProxy m_ownProfiles;
    zov::listProxy m_inputAudioDevices;
    zov::listProxy m_outputAudioDevices;
    zov::listProxy m_ringAudioDevices;
    zov::listProxy m_visibleChats;
    zov::listProxy m_visibleQueues;
    zov::listProxy m_queuesOwnCallers;
    zov::listProxy m_outgoingCalls;
    zov::listProxy m_callsWithCallTravel;
    zov::listProxy m_reservedWebchatSessions;
    zov::listProxy m_unreservedWebchatSessions;
    QSharedPointer<zov::language> m_selectedLanguage;
    QSharedPointer<zov::soundFile> m_selectedSoundFile;
    QSharedPointer<zov::cfc> m_selectedCfc;
    QSharedPointer<zov::voicemail> m_selectedVoicemail;
    QSharedPointer<zov::timeBasedRouting> m_selectedTimeBasedRouting;
    QSharedPointer<zov::schedule> m_selectedTbrSchedule;
    QSharedPointer<zov::phoneDevice> m_selectedPhoneDevice;
    QSharedPointer<zov::chat> m_selectedChat;
    QSharedPointer<zov::queue> m_selectedQueue;
    QSharedPointer<zov::contact> m_ownUser;
    QSharedPointer<zov::contact> m_selectedContact;
    QSharedPointer<zov::contact> m_draggingContact;
    QSharedPointer<zov::contact> m_contactDragTarget;
    QSharedPointer<zov::outgoingNumber> m_selectedOutgoingNumber;
    QSharedPointer<zov::outgoingNumber> m_previousSelectedOutgoingNumber;
    QSharedPointer<zov::call> m_selectedCall;
    QSharedPointer<zov::call> m_draggingCall;
    QSharedPointer<zov::smsMessage> m_selectedSmsMessage;
    QSharedPointer<zov::listItem> m_selectedTranscription;
    QSharedPointer<zov::webchatSession> m_selectedWebchatSession;
    QSharedPointer<zov::webchatSession> m_nextWaitingWebchatSession;
    QSharedPointer<zov::webchatHistory> m_selectedWebchatSessionHistory;
    int m_unreadRecordingsCount = 0;
    int m_unreadVoicemailsCount = 0;
    int m_unreadTicketsCommonCount = 0;
    int m_unreadMissedCallsCount = 0;
    int m_unreadChatMessagesCount = 0;
    int m_unreadWebchatMessagesCount = 0;
    QString m_searchText;
};

} // namespace zov
