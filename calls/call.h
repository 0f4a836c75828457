#pragma once

#include "callcontact.h"
#include "callenvironment.h"
#include "calltone.h"
#include "channel.h"
#include "contactstatus.h"
#include "list.h"
#include "listproxy.h"

#include <QDateTime>
#include <QNetworkAccessManager>
#include <QSet>
#include <QSharedPointer>
#include <QTimer>
#include <functional>
#include <memory>
#include <utility>

namespace zovPref {
class autom;
}

namespace zov {

/*
 * One live call of the user as the service reports it, merged with what the softphone knows:
 * its legs on the user's phone devices, its remote parties, its transcript, hold, mute and
 * recording state, and its own ring tone.
 *
 * The calls manager parses every snapshot of a call into a fresh object. The first one it keeps
 * in the calls list (the ancestor, setAncestor); later snapshots only update the ancestor and
 * are dropped. Only an ancestor counts its durations, rings, asks for its transcript and takes
 * its notification away when it goes; a fresh object does none of that.
 */
class call : public listItem
{
    Q_OBJECT
    Q_PROPERTY(QString callGuid READ callGuid WRITE setCallGuid NOTIFY dataChanged)
    Q_PROPERTY(zov::ContactStatus::Enum status READ status WRITE setStatus NOTIFY dataChanged)
    Q_PROPERTY(QDateTime added READ added WRITE setAdded NOTIFY dataChanged)
    Q_PROPERTY(QString userId READ userId WRITE setUserId NOTIFY dataChanged)
    Q_PROPERTY(QString did READ did WRITE setDid NOTIFY dataChanged)
    Q_PROPERTY(QString direction READ direction WRITE setDirection NOTIFY dataChanged)
    Q_PROPERTY(QString diversion READ diversion WRITE setDiversion NOTIFY dataChanged)
    Q_PROPERTY(QString atxferId READ atxferId WRITE setAtxferId NOTIFY dataChanged)
    Q_PROPERTY(int duration READ duration WRITE setDuration NOTIFY dataChanged)
    Q_PROPERTY(int talktime READ talktime WRITE setTalktime NOTIFY dataChanged)
    Q_PROPERTY(bool hold READ hold WRITE setHold NOTIFY dataChanged)
    Q_PROPERTY(bool unholdBlocked READ unholdBlocked NOTIFY unholdBlockedChanged)
    Q_PROPERTY(bool holdBlocked READ holdBlocked NOTIFY holdBlockedChanged)
    Q_PROPERTY(
        bool microphoneMuted READ microphoneMuted WRITE setMicrophoneMuted NOTIFY dataChanged)
    Q_PROPERTY(bool speakersMuted READ speakersMuted WRITE setSpeakersMuted NOTIFY dataChanged)
    Q_PROPERTY(int holdDuration READ holdDuration WRITE setHoldDuration NOTIFY dataChanged)
    Q_PROPERTY(QString recordingId READ recordingId WRITE setRecordingId NOTIFY dataChanged)
    Q_PROPERTY(
        int recordingDuration READ recordingDuration WRITE setRecordingDuration NOTIFY dataChanged)
    Q_PROPERTY(bool showUserDetails READ showUserDetails NOTIFY dataChanged)
    Q_PROPERTY(zov::contact *userToShow READ qmlUserToShow NOTIFY dataChanged)
    Q_PROPERTY(zov::channel *activeChannel READ qmlActiveChannel NOTIFY dataChanged)
    Q_PROPERTY(zov::list *channels READ channels CONSTANT)
    Q_PROPERTY(zov::listProxy *ringChannels READ ringChannels NOTIFY dataChanged)
    Q_PROPERTY(zov::list *callContacts READ callContacts CONSTANT)
    Q_PROPERTY(zov::list *history READ history CONSTANT)
    Q_PROPERTY(zov::list *callTravel READ callTravel CONSTANT)
    Q_PROPERTY(zov::list *transcriptionMessages READ transcriptionMessages CONSTANT)
    Q_PROPERTY(QString transcriptionId READ transcriptionId NOTIFY dataChanged)
    Q_PROPERTY(zov::callContact *firstCallContact READ qmlFirstCallContact NOTIFY dataChanged)
    Q_PROPERTY(bool archived READ archived WRITE setArchived NOTIFY dataChanged)
    Q_PROPERTY(bool isSipCall READ isSipCall NOTIFY dataChanged)
    Q_PROPERTY(bool isIncoming READ isIncoming NOTIFY dataChanged)
    Q_PROPERTY(bool isAncestor READ isAncestor NOTIFY dataChanged)

public:
    // `environment` (owned by the calls manager, may be null) is what the call reaches beyond
    // itself.
    explicit call(const callEnvironment *environment = nullptr);
    ~call() override;

    QString callGuid() const { return m_server.callGuid; }
    ContactStatus::Enum status() const { return m_server.status; }
    QDateTime added() const { return m_server.added; }
    QString userId() const { return m_server.userId; }
    QString did() const { return m_server.did; }
    QString direction() const { return m_server.direction; }
    QString diversion() const { return m_server.diversion; }
    QString atxferId() const { return m_server.atxferId; }
    int duration() const { return m_server.duration; }
    int talktime() const { return m_server.talktime; }
    bool hold() const { return m_hold; }
    bool holdBlocked() const { return m_holdBlocked; }
    bool unholdBlocked() const { return m_unholdBlocked; }
    bool microphoneMuted() const { return m_microphoneMuted; }
    bool speakersMuted() const { return m_speakersMuted; }
    int holdDuration() const { return m_holdDuration; }
    QString recordingId() const { return m_recordingId; }
    int recordingDuration() const { return m_recordingDuration; }
    bool showUserDetails() const { return m_showUserDetails; }
    zov::contact *qmlUserToShow() const { return m_userToShow.data(); }
    QSharedPointer<channel> activeChannel() const { return m_activeChannel; }
    channel *qmlActiveChannel() const { return m_activeChannel.data(); }
    zov::list *channels() { return &m_channels; }
    const zov::list *channels() const { return &m_channels; }
    // The legs that ring for the user (containsRingChannel), as a view of `channels`.
    zov::listProxy *ringChannels();
    zov::list *callContacts() { return &m_callContacts; }
    zov::list *history() { return &m_history; }
    zov::list *callTravel() { return &m_callTravel; }
    zov::list *transcriptionMessages() { return &m_transcriptionMessages; }
    QString transcriptionId() const { return m_transcriptionId; }
    QSharedPointer<callContact> firstCallContact() const { return m_firstCallContact; }
    callContact *qmlFirstCallContact() const { return m_firstCallContact.data(); }
    bool archived() const { return m_archived; }
    bool isAncestor() const { return m_isAncestor; }
    bool isDeleting() const { return m_deleting; }
    bool movedToDevice() const { return m_movedToDevice; }
    bool answerAutomationsDone() const { return m_answerAutomationsDone; }
    // The tone is made on first need; null until then.
    const callTone *ringTone() const { return m_ringTone.get(); }

    void setCallGuid(const QString &value);
    void setStatus(ContactStatus::Enum value);
    void setAdded(const QDateTime &value);
    void setUserId(const QString &value);
    void setDid(const QString &value);
    void setDirection(const QString &value);
    void setDiversion(const QString &value);
    void setAtxferId(const QString &value);
    void setDuration(int value);
    void setTalktime(int value);
    void setHoldDuration(int value);
    void setRecordingId(const QString &value);
    void setRecordingDuration(int value);
    void setArchived(bool value);
    // Emits nothing.
    void setTranscriptionId(const QString &value);
    // The leg that is up; the first change from none to one announces `answered`.
    void setActiveChannel(const QSharedPointer<channel> &value);
    void setFirstCallContact(const QSharedPointer<callContact> &value);
    void setMovedToDevice(bool value) { m_movedToDevice = value; }
    // A leg that rings for the user and is answered when no leg is named: the first rung leg on
    // the selected phone device, else the first the service lets this program answer, else the
    // first rung one. An outgoing call's legs take part only once it was moved to a device.
    QSharedPointer<channel> defaultChannelToAnswer() const;
    // The softphone's leg with that id has ended: it leaves the call. Returns whether the call
    // still has other legs (the call goes on elsewhere).
    bool endSoftphoneLeg(int sipCallId);
    // Returns true once: whether the incoming-call notification is still to be shown for it.
    bool takeIncomingNotice() { return !std::exchange(m_incomingNoticed, true); }

    // The first call of the list that is the same call: by its non-empty GUID, by a leg with the
    // channel's id or softphone call id, by its own softphone call id, or by the first party's
    // number. Empty texts, a null channel and -1 are no keys. `row` gets the row, or -1.
    static QSharedPointer<call> findCall(const zov::list *calls, const QString &guid,
                                         const QString &number,
                                         const QSharedPointer<channel> &channel, int sipCallId,
                                         int *row = nullptr);
    // The first call with that transcript id (an empty id: the first call without one).
    static QSharedPointer<call> findCallByTranscriptionId(const zov::list *calls,
                                                          const QString &id);
    // The first leg with that non-empty id, or with that softphone call id (not -1).
    QSharedPointer<channel> findChannel(const QString &id, int sipCallId) const;

    bool isSipCall() const { return sipCallId() != -1; }
    // The softphone call id of the first leg that has one; -1 when none has.
    int sipCallId() const;
    QSharedPointer<phoneDevice> activePhoneDevice() const;
    // The first leg that is rung, whatever the direction.
    QSharedPointer<channel> firstRingChannel() const;
    // Some leg rings for the user: rung, incoming (or moved to a device), and a softphone leg
    // or one the service lets this program answer.
    bool containsRingChannel() const;
    // Some leg is rung while the call is incoming or moved to a device.
    bool containsIncomingRingChannel() const;
    bool isIncoming();

    // Makes this the kept call of the list: from now on it counts, rings and asks for its
    // transcript. Once only.
    void setAncestor();

    Q_INVOKABLE QString displayContactName(zov::callContact *contact) const;
    Q_INVOKABLE QString displayCallAvatar() const { return {}; }
    Q_INVOKABLE QString conferenceExtraName() const;
    Q_INVOKABLE QString callContactName(const QSharedPointer<zov::callContact> &contact) const;
    Q_INVOKABLE QString contactName() const;
    Q_INVOKABLE QString contactNumber() const;
    Q_INVOKABLE QString contactAvatar() const;
    Q_INVOKABLE QString
    callContactNameOrNumber(const QSharedPointer<zov::callContact> &contact) const;
    Q_INVOKABLE QString contactNameOrNumber() const;

    // The placeholders of the user's automations with this call's values: the dialled and
    // diversion numbers, then, when the call has a remote party, its number and name.
    QList<std::pair<QString, QString>> automationVariables() const;
    // Runs every automation of `automations` (the selected local user's) whose start condition
    // holds now: incoming or outgoing call, incoming answer (one per call at most) or outgoing
    // answer, on one of its phone devices; each runs at most once per call.
    void triggerAutomations(const zov::list &automations);
    // Whether the automation applies to one of this call's phone devices.
    bool checkAutomationPhoneDevices(const QSharedPointer<zovPref::autom> &automation) const;
    // The path has been loaded: the company user latest in it is the one the call window shows.
    void findUserDetailsInCallTravel();

    // One call object of a calls report; the GUID is the report's key and is set by the
    // manager. Absent keys leave their fields.
    bool parseFromJSON(const QJsonObject &json) override;
    // Takes over a newer snapshot of the same call (see the merge rules in call.cpp).
    bool update(const QSharedPointer<zov::listItem> &other) override;

public slots:
    // --- Call control. A softphone leg is controlled through the softphone, every other leg
    // through the service, whose next calls report brings the effect. A request the service
    // refuses or does not answer is logged, taken back where it changed something here and
    // announced with operationFailed.

    // Answers the leg with that id, or with an empty id the leg defaultChannelToAnswer gives.
    void answer(const QString &channelId = QString());
    // Answers that one leg of the call, as the leg menu lists it.
    void answerLeg(zov::channel *leg);
    // Hangs up the leg with that id (also one the call does not list), or with an empty id every
    // leg of the call.
    void hangup(const QString &channelId = QString());
    // Hangs up that one leg of the call, as the leg menu lists it.
    void hangupLeg(zov::channel *leg);
    // Holds or resumes the call. A hold the service has been asked for blocks further changes
    // until a report shows the call held or the service refuses it.
    void setHold(bool value);
    void toggleHold();
    // The pending attended transfer: completed or dropped.
    void acceptTransfer();
    void cancelTransfer();
    // Transfers the call, which must be up, to the number (cleaned to digits, * and 00 for +).
    void startBlindTransfer(const QString &number);
    void startAttendantTransfer(const QString &number);
    // This call and the selected one become one conference (merge) or are connected (join).
    void mergeWithSelectedCall();
    void joinWithSelectedCall();
    // The call waits for the company user with that id to become free.
    void waitOnUser(const QString &userId);
    void startRecording();
    void stopRecording();
    void playDtmf(const QString &key);
    // The call goes on at the user's phone device with that id.
    void moveToDevice(const QString &deviceId);
    // The softphone leg's output and input device by the softphone's device number.
    void setSpeakers(const QString &deviceId);
    void setMicrophone(const QString &deviceId);
    void setSpeakersMuted(bool value);
    void setMicrophoneMuted(bool value);

    // Starts, changes or stops the ring or waiting tone after the legs may have changed.
    void handleTones();
    // Asks the service for the transcript's segments; they join the live ones.
    void requestTranscription();
    // Earlier calls with the first party, into `history` (once, as the kept call).
    void requestHistory();
    // The call's path into `callTravel`, while it rings (or in the full-screen mode) and the user
    // may see paths.
    void requestCallTravel();
    // The selected local user's automations whose start condition holds now.
    void triggerAutomations();
    // Runs one automation by id, whatever ran before.
    void triggerAutomation(const QString &automationId);

signals:
    void aboutToDelete();
    void holdBlockedChanged();
    void unholdBlockedChanged();
    void qmlRequestShowUserDetails();
    void answered(const QString &direction);
    // A request of the user on this call failed; `message` says so to the user.
    void operationFailed(const QString &message);

private slots:
    void updateTimes();

private:
    // The active channel of the calls list's selected call (empty when none).
    QString selectedCallChannelId() const;
    // The softphone, when this call has a leg on it and the program has one.
    bool softphoneLeg() const;
    // Ends one leg: a softphone leg through the softphone, another by its channel id.
    void endLeg(const QString &channelId, const channel *leg);
    // Answers one leg: a softphone leg through the softphone, another by its channel id.
    void answerChannel(const channel &leg);
    // Sends a call-control request; a failed one is logged under `what`, `undo` runs and the user
    // is told `message`.
    void sendControl(QNetworkAccessManager::Operation operation, const QString &path,
                     const QByteArray &body, const QString &what, const QString &message,
                     const std::function<void()> &undo = {});
    // The active leg's id, or empty.
    QString activeChannelId() const;
    bool transferAllowed(const QString &number) const;
    bool ringsForUser(const channel &leg) const;
    void refreshRingChannels();
    // The hang-up automations, as the kept call goes.
    void triggerHangupAutomations();
    void startTicking();
    // Asks for the transcript once per transcript id, and only as the kept call.
    void requestTranscriptionOnce();
    callTone &tone();

    const callEnvironment *m_environment = nullptr;
    QSet<QString> m_triggeredAutomationIds;
    bool m_showUserDetails = false;
    QSharedPointer<zov::contact> m_userToShow;
    QTimer m_tickTimer;
    // What `update` copies as it stands.
    struct serverFields
    {
        QString callGuid;
        // Nothing of the service sets it.
        ContactStatus::Enum status = ContactStatus::Idle;
        QDateTime added;
        QString userId;
        QString did;
        QString direction;
        QString diversion;
        QString atxferId;
        int duration = 0;
        int talktime = 0;
    } m_server;
    bool m_microphoneMuted = false;
    bool m_speakersMuted = false;
    bool m_hold = false;
    bool m_holdBlocked = false;
    bool m_unholdBlocked = false;
    int m_holdDuration = 0;
    QString m_recordingId;
    int m_recordingDuration = 0;
    zov::list m_history;
    zov::list m_transcriptionMessages;
    QString m_transcriptionId;
    QString m_requestedTranscriptionId;
    QString m_requestedHistoryNumber;
    QSharedPointer<channel> m_activeChannel;
    zov::list m_channels;
    zov::listProxy m_ringChannels;
    QSharedPointer<callContact> m_firstCallContact;
    zov::list m_callContacts;
    zov::list m_callTravel;
    bool m_archived = false;
    bool m_isAncestor = false;
    bool m_deleting = false;
    bool m_movedToDevice = false;
    bool m_answerAutomationsDone = false;
    bool m_incomingNoticed = false;
    std::unique_ptr<callTone> m_ringTone;
};

} // namespace zov
