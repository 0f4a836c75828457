#pragma once

#include "allcallers.h"
#include "audiopreferences.h"
#include "auth.h"
#include "automations.h"
#include "callflowcontrol.h"
#include "calls.h"
#include "chats.h"
#include "contactcreator.h"
#include "contacts.h"
#include "history.h"
#include "messagetemplates.h"
#include "omnigroups.h"
#include "openinghours.h"
#include "proxy.h"
#include "queues.h"
#include "recordings.h"
#include "scheduler.h"
#include "sms.h"
#include "soundfiles.h"
#include "transcriptions.h"
#include "updater.h"
#include "userdetails.h"
#include "voicemails.h"
#include "webchatsessions.h"

#include <QObject>

namespace zov {

class connectionManager;
class models;
class notifier;
class permissions;
class restAPIManager;
class saml;
class settings;
class websocket;

/*
 * Owns the managers through which QML reaches every feature (ZOVApplication.modules.<name>)
 * and starts them in order when a session begins: a successful login starts the contacts; the
 * loaded contacts start the permissions and the managers that need the users; the loaded
 * permissions start the rest. Every new success (each reconnection of the event feed, also the
 * one after a token refresh) runs the whole chain again; each manager then drops the answers of
 * its previous run. When the session ends the chain stops: the managers drop what is under way,
 * and the steps still to come do not start.
 *
 * It builds every manager with the collaborators it uses, from those it is handed itself.
 */
class modules : public QObject
{
    Q_OBJECT
    Q_PROPERTY(zov::omnigroups *omnigroups READ omnigroups CONSTANT)
    Q_PROPERTY(zov::allCallers *allCallers READ allCallers CONSTANT)
    Q_PROPERTY(zov::automations *automations READ automations CONSTANT)
    Q_PROPERTY(zov::auth *auth READ auth CONSTANT)
    Q_PROPERTY(zov::calls *calls READ calls CONSTANT)
    Q_PROPERTY(zov::chats *chats READ chats CONSTANT)
    Q_PROPERTY(zov::callFlowControl *callFlowControl READ callFlowControl CONSTANT)
    Q_PROPERTY(zov::contactCreator *contactCreator READ contactCreator CONSTANT)
    Q_PROPERTY(zov::contacts *contacts READ contacts CONSTANT)
    Q_PROPERTY(zov::sms *sms READ sms CONSTANT)
    Q_PROPERTY(zov::voicemails *voicemails READ voicemails CONSTANT)
    Q_PROPERTY(zov::recordings *recordings READ recordings CONSTANT)
    Q_PROPERTY(zov::history *history READ history CONSTANT)
    Q_PROPERTY(zov::proxy *proxy READ proxy CONSTANT)
    Q_PROPERTY(zov::updater *updater READ updater CONSTANT)
    Q_PROPERTY(zov::userDetails *userDetails READ userDetails CONSTANT)
    Q_PROPERTY(zov::audioPreferences *audioPreferences READ audioPreferences CONSTANT)
    Q_PROPERTY(zov::scheduler *scheduler READ scheduler CONSTANT)
    Q_PROPERTY(zov::queues *queues READ queues CONSTANT)
    Q_PROPERTY(zov::webchatSessions *webchatSessions READ webchatSessions CONSTANT)
    Q_PROPERTY(zov::openingHours *openingHours READ openingHours CONSTANT)
    Q_PROPERTY(zov::messageTemplates *messageTemplates READ messageTemplates CONSTANT)
    Q_PROPERTY(zov::soundFiles *soundFiles READ soundFiles CONSTANT)
    Q_PROPERTY(zov::transcriptions *transcriptions READ transcriptions CONSTANT)

public:
    // What the managers are handed: the session's objects, the registry of lists and the
    // program's desktop side. All must outlive the modules.
    struct services
    {
        restAPIManager &rest;
        connectionManager &connections;
        zov::settings &store;
        zov::saml &sso;
        websocket &feed;
        zov::permissions &rights;
        models &registry;
        notifier &desktop;
    };

    explicit modules(const services &with, QObject *parent = nullptr);

    zov::omnigroups *omnigroups() { return &m_omnigroups; }
    zov::allCallers *allCallers() { return &m_allCallers; }
    zov::automations *automations() { return &m_automations; }
    zov::auth *auth() { return &m_auth; }
    zov::calls *calls() { return &m_calls; }
    zov::chats *chats() { return &m_chats; }
    zov::callFlowControl *callFlowControl() { return &m_callFlowControl; }
    zov::contactCreator *contactCreator() { return &m_contactCreator; }
    zov::contacts *contacts() { return &m_contacts; }
    zov::sms *sms() { return &m_sms; }
    zov::voicemails *voicemails() { return &m_voicemails; }
    zov::recordings *recordings() { return &m_recordings; }
    zov::history *history() { return &m_history; }
    zov::proxy *proxy() { return &m_proxy; }
    zov::updater *updater() { return &m_updater; }
    zov::userDetails *userDetails() { return &m_userDetails; }
    zov::audioPreferences *audioPreferences() { return &m_audioPreferences; }
    zov::scheduler *scheduler() { return &m_scheduler; }
    zov::queues *queues() { return &m_queues; }
    zov::webchatSessions *webchatSessions() { return &m_webchatSessions; }
    zov::openingHours *openingHours() { return &m_openingHours; }
    zov::messageTemplates *messageTemplates() { return &m_messageTemplates; }
    zov::soundFiles *soundFiles() { return &m_soundFiles; }
    zov::transcriptions *transcriptions() { return &m_transcriptions; }

private:
    // The login status changed: autosave runs exactly while logged in, and a success starts
    // the chain with the contacts.
    void loginStatusChanged();
    void connectStartChain();
    // The permissions are in: the managers that need them start, while the session runs.
    void permissionsLoaded();
    // The session ended: the answers under way are dropped.
    void stopChain();

    services m_with;

    zov::omnigroups m_omnigroups;
    zov::auth m_auth;
    zov::calls m_calls;
    zov::chats m_chats;
    zov::queues m_queues;
    zov::webchatSessions m_webchatSessions;
    zov::automations m_automations;
    zov::allCallers m_allCallers;
    zov::callFlowControl m_callFlowControl;
    zov::contactCreator m_contactCreator;
    zov::contacts m_contacts;
    zov::sms m_sms;
    zov::voicemails m_voicemails;
    zov::recordings m_recordings;
    zov::history m_history;
    zov::proxy m_proxy;
    zov::updater m_updater;
    zov::audioPreferences m_audioPreferences;
    zov::userDetails m_userDetails;
    zov::scheduler m_scheduler;
    zov::messageTemplates m_messageTemplates;
    zov::openingHours m_openingHours;
    zov::soundFiles m_soundFiles;
    zov::transcriptions m_transcriptions;
};

} // namespace zov
