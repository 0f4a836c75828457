#pragma once

#include "callenvironment.h"
#include "channelstatus.h"
#include "generation.h"
#include "listproxy.h"
#include "mark2dial.h"

#include <QHash>
#include <QSet>
#include <QJsonObject>
#include <QObject>
#include <QSharedPointer>
#include <QString>
#include <QVariant>
#include <functional>

namespace zov {

class call;
class channel;
class models;
class notifier;
class restAPIManager;
class settings;
class sip;
class websocket;

/*
 * The user's live calls, phone devices and outgoing numbers. It keeps the registry's calls list
 * equal to what the service reports (the event feed's calls reports and the reply of the calls
 * request), one kept object per call; it loads the phone devices and caller-id numbers when a
 * session starts and follows the caller-id events; it tells the desktop of a new incoming call;
 * it places calls from the selected phone device and carries out the call and hang-up requests
 * that reach the program from outside once the user has confirmed them.
 *
 * The softphone's calls enter the list as soon as the softphone reports them and are joined to
 * the service's report of the same call (by GUID, channel id or SIP call id). Per phone device
 * only one answered call keeps its audio: the selected one, else the first; the others are held.
 * The softphone's account comes from the service's provisioning.
 */
class calls : public QObject
{
    Q_OBJECT
    Q_PROPERTY(
        bool transcriptionStarted READ transcriptionStarted NOTIFY transcriptionStartedChanged)
    Q_PROPERTY(Status status READ status NOTIFY statusChanged)
    // The calls with a device that are not the selected one and have one party: what the merge
    // and conference pickers offer.
    Q_PROPERTY(zov::listProxy *inactiveCalls READ inactiveCalls CONSTANT)
    // Mark-to-dial: the system-wide hot key that calls the number marked in any program.
    Q_PROPERTY(mark2dial *markToDial READ markToDial CONSTANT)

public:
    enum Status {
        BrowseCallersError = 0,
        ProvisioningError = 1,
        CallError = 2,
        ChannelHangupError = 3,
        ChannelHoldError = 4
    };
    Q_ENUM(Status)

    // Reports larger than this are taken for garbage: no exchange user has that many calls.
    static constexpr int maxCallsPerReport = 2000;
    static constexpr int maxLegsPerCall = 100;

    calls(restAPIManager &rest, models &registry, websocket &feed, settings &store,
          notifier &desktop, QObject *parent = nullptr);
    // The calls reach the manager's environment: they leave the list with it.
    ~calls() override;

    // True while some call has a live transcript.
    bool transcriptionStarted() const;
    Status status() const { return m_status; }
    void setStatus(Status status);

    // Whether the softphone still talks on the call with that id. A softphone call that one
    // report leaves out stays while its SIP call is up; the softphone's own hang-up ends it.
    // Without a softphone every call follows the reports alone.
    void setSipCallLive(std::function<bool(int sipCallId)> live)
    {
        m_sipCallLive = std::move(live);
    }
    // What each call is handed (tests replace the tone maker and the tick).
    callEnvironment &environment() { return m_environment; }
    // The softphone whose calls join the list and through which softphone calls are placed
    // and controlled; its call signals are taken queued.
    void setSoftphone(sip *softphone);
    // What the provisioning's AI settings reach: the assistant takes the token the program
    // holds, and the model name.
    struct assistantSetters
    {
        std::function<void()> useHeldToken;
        std::function<void(const QString &)> setModel;
    };
    void setAssistant(assistantSetters setters) { m_assistant = std::move(setters); }

    zov::listProxy *inactiveCalls() { return &m_inactiveCalls; }
    // The phone device id that stands for the softphone; empty before provisioning.
    QString softphoneAccountId() const { return m_softphoneAccountId; }
    bool provisioned() const { return m_provisioned; }
    mark2dial *markToDial() { return &m_markToDial; }

public slots:
    // Loads the phone devices, the calls, the outgoing numbers and, until the softphone has an
    // account, its provisioning; then carries out the pending actions.
    void init();
    // Drops the answers of the run under way: the session has ended.
    void stop() { m_runs.next(); }
    // Places a call from the selected phone device (or the given one) through the service.
    void call(const QString &number);
    // The softphone places it when the device is the softphone; any other device is rung by
    // the service first. The number is cleaned; one that is no phone number calls nothing.
    void call(const QString &number, const QVariant &device);
    // A test call to show how calls look (the tour's): placed as call(number, nullptr), but
    // nobody asked for it, so that the softphone could not place it or that it was refused is
    // only logged, never told.
    void placeTestCall(const QString &number);
    // Calls the selected contact: a company user's extension, another contact's first number.
    void callDefaultNumber();
    // A number marked elsewhere on the desktop: the window comes up and the number is called.
    void activateClientAndCall(const QString &number);
    // The keyboard shortcuts of the calls screens.
    void qmlAnswerSelectedOrFirstIncomingCall();
    void qmlHangupSelectedOrFirstCall();
    // The answer and hang-up buttons of an incoming call's desktop notification.
    void notificationUiEvent(const QString &itemId, const QString &itemType,
                             const QJsonObject &data);
    // Carries out the confirmed "call" and "hangup" actions, newest first, once a phone device
    // is selected; other actions and unconfirmed calls stay.
    void processPendingActions();
    // A calls report {"calls": {<GUID>: <call>, ...}}: the calls list becomes what it says. A
    // report that is not of that form is logged and changes nothing.
    void parseCalls(const QJsonObject &report);

signals:
    void statusChanged();
    void transcriptionStartedChanged();
    void showInteractions(const QString &reason);
    void newIncomingCall();
    // A call the user placed did not go through: the service did not ring the chosen phone
    // device, the softphone could not place it, or the far end or the exchange refused it (busy,
    // not found, ...). `message` says so to the user.
    void callFailed(const QString &message);

private slots:
    void sipCallInitialized(int callId, int accountId, const QString &number);
    void sipCallIncoming(int callId, int accountId, const QString &guid, const QString &channelId,
                         const QString &name, const QString &number);
    void sipCallAnswered(int callId, bool isOutgoing);
    void sipCallHangup(int callId, bool isOutgoing, bool isRejected);
    void sipCallRefused(int callId, int status, const QString &reason);
    void parseProvisioning(const QJsonObject &object);
    void handleCallsHolding();

private:
    bool filterActiveCalls(int row) const;
    bool filterInactiveCalls(int row) const;
    QSharedPointer<zov::call> createSipCall(int callId, const QString &channelId);
    // Places the call; `told`: whether its failure is told to the user (callFailed).
    void place(const QString &number, const QVariant &device, bool told);
    // What a desk phone would show for a call to `party` that was refused with this SIP status.
    static QString refusalText(int status, const QString &party, const QString &reason);
    QSharedPointer<zov::channel> createSipChannel(int callId, const QString &channelId,
                                                  ChannelStatus::Enum status);
    // The incoming-call notice of a call, at most once per call.
    void noticeIncomingCall(zov::call &call);
    // Why a report cannot be taken, or empty when it can.
    static QString reportFault(const QJsonObject &report);
    void takePhoneDevices(const QJsonDocument &reply);
    void rememberSelectedPhoneDevice();
    void takeOutgoingNumbers(const QJsonDocument &reply);
    void userUpdated(const QJsonObject &event);
    void nextCallCallerIdChanged(const QJsonObject &event);
    void transcriptionSegmentAdded(const QJsonObject &event);
    void transcriptionStartedEvent(const QJsonObject &event);
    void checkInteractionsTriggerSettings(const QSharedPointer<zov::call> &call);
    void triggerAutomations(zov::call &call);

    // Answered calls with a device and not on hold.
    listProxy m_activeCalls;
    listProxy m_inactiveCalls;
    sip *m_softphone = nullptr;
    assistantSetters m_assistant;
    QString m_softphoneAccountId;
    // The softphone's calls from their start to their end, with the number each was placed to
    // or came from.
    QHash<int, QString> m_liveSipCalls;
    // Test calls the softphone is placing, by number until it reports them, then by call id
    // until their end: their failures are not told.
    QStringList m_quietPlacing;
    QSet<int> m_quietSipCalls;
    bool m_holdingQueued = false;
    restAPIManager &m_rest;
    models &m_registry;
    settings &m_settings;
    notifier &m_desktop;
    callEnvironment m_environment;
    std::function<bool(int)> m_sipCallLive;
    // Each init starts a new run; the answers of an older run are dropped.
    generation m_runs;
    Status m_status = BrowseCallersError;
    // Set once the softphone's account is made from provisioning; never cleared.
    bool m_provisioned = false;
    // Calls reports of the feed so far: a calls reply older than the last of them is dropped.
    int m_feedReports = 0;
    // Each call of the last report as it was reported, by GUID.
    QHash<QString, QJsonObject> m_lastReported;
    bool m_waitingForDevice = false;
    bool m_processing = false;
    mark2dial m_markToDial;
};

} // namespace zov
