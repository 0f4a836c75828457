#pragma once

#include "generation.h"

#include <QObject>
#include <QString>
#include <QVariant>

namespace zov {

class call;
class models;
class restAPIManager;
class settings;
class websocket;

// The user's live calls, phone devices and outgoing numbers: it loads them when a session
// starts, places calls from the selected phone device, and carries out the call and hang-up
// requests that reach the program from outside once the user has confirmed them.
class calls : public QObject
{
    Q_OBJECT
    Q_PROPERTY(
        bool transcriptionStarted READ transcriptionStarted NOTIFY transcriptionStartedChanged)

public:
    // Follows the registry's pending actions and the calls of the event feed from now on; the
    // settings hold the automations that new calls trigger.
    calls(restAPIManager &rest, models &registry, websocket &feed, settings &store,
          QObject *parent = nullptr);

    bool transcriptionStarted() const { return m_transcriptionStarted; }

public slots:
    // Loads the phone devices, the calls, the outgoing numbers and the softphone provisioning.
    void init();
    // Drops the answers of the run under way: the session has ended.
    void stop() { m_runs.next(); }
    // Places a call from the selected phone device (or the given one) through the service.
    void call(const QString &number);
    void call(const QString &number, const QVariant &device);
    void qmlHangupSelectedOrFirstCall();
    // Carries out the confirmed "call" and "hangup" actions, newest first, once a phone device
    // is selected; other actions and unconfirmed calls stay.
    void processPendingActions();

signals:
    void newIncomingCall();
    void showInteractions(const QString &reason);
    void transcriptionStartedChanged();

private:
    void takePhoneDevices();
    // Brings the calls list in step with a report {"calls": {<GUID>: <call>, ...}}.
    void takeCalls(const QJsonObject &report);
    void triggerAutomations(zov::call &call);

    restAPIManager &m_rest;
    models &m_registry;
    settings &m_settings;
    // Each init starts a new run; the answers of an older run are dropped.
    generation m_runs;
    bool m_transcriptionStarted = false;
    bool m_waitingForDevice = false;
    bool m_processing = false;
};

} // namespace zov
