/*
 * Builds every feature manager from the handed services, links the managers to each other, and
 * runs a two-stage start when a session begins. A successful login status starts the contacts.
 * Their initialized signal starts the permissions and then the managers that need users, in the
 * order they were connected. The permissions' initialized signal starts call flow control, SMS,
 * chats and sound files, but only if the login still holds. Any other login status stops the
 * chained managers and the all-callers list.
 */
#include "modules.h"

#include "contact.h"
#include "models.h"
#include "permissions.h"
#include "settings.h"
#include "soundoutput.h"
#include "tone.h"

namespace zov {

// Members are built in the order the header declares them, not the order listed here. Queues and
// omnigroups are declared before the web-chat sessions and all-callers that take them, so moving a
// declaration below its user would hand over an unbuilt object.
modules::modules(const services &with, QObject *parent)
    : QObject(parent)
    , m_with(with)
    , m_omnigroups(with.rest, with.registry)
    , m_auth(with.rest, with.connections, with.store, with.sso, with.feed,
             with.registry.pendingCmdlActions())
    , m_calls(with.rest, with.registry, with.feed, with.store, with.desktop)
    , m_chats(with.rest, with.registry, with.feed, with.store, with.desktop)
    , m_queues(with.rest, with.registry, with.feed, with.store, with.desktop)
    , m_webchatSessions(with.rest, with.registry, with.feed, with.store, with.desktop, m_queues,
                        m_omnigroups)
    , m_automations(&with.store)
    , m_allCallers(with.registry, m_queues.environment())
    , m_callFlowControl(with.rest, with.registry, with.feed)
    , m_contactCreator(with.rest, with.registry)
    , m_contacts(with.rest, with.registry, &with.feed, &with.desktop)
    , m_sms(with.rest, with.registry, with.feed)
    , m_voicemails(with.rest, with.registry, with.feed, with.store, with.desktop, with.rights)
    , m_recordings(with.rest, with.registry, with.feed, with.store, with.desktop)
    , m_history(with.rest, with.registry, with.feed, with.store, with.desktop, with.rights)
    , m_updater(with.registry.versions(), &with.rest,
                [&store = with.store](const QString &version, const QString &branch) {
                    // The store is captured by reference, so each call reads the current skipped
                    // versions.
                    return store.isVersionSkipped(version, branch);
                })
    , m_audioPreferences({with.registry, with.store, with.connections, with.desktop})
    , m_userDetails(with.rest, with.registry)
    , m_scheduler(with.rest, with.registry, &with.feed)
    , m_messageTemplates(with.rest, with.registry)
    , m_openingHours(with.rest, with.registry, with.feed)
    , m_soundFiles(with.rest, with.registry, with.rights)
    , m_transcriptions(with.rest, with.registry, with.feed)
{
    // This runs in the body, after every member exists, so the opening hours can take the sound
    // files' list and the scheduler.
    m_openingHours.setSoundFiles(m_soundFiles.visibleSoundFiles());
    m_openingHours.setScheduler(&m_scheduler);
    // The lambda reads the store whenever the model calls it, so a later change in the store is
    // seen.
    with.registry.contactsModel()->setPreferences(
        [&store = with.store] { return store.qmlSelectedUserShared(); });
    m_contacts.setDialer([this](const QString &number) { m_calls.call(number, QVariant()); });
    // Tones and players without a device of their own play on the output chosen for the
    // softphone; a ringing call's tone is a sound effect.
    soundOutput::setSources(with.registry.audioDevices(), with.registry.outputAudioDevices(),
                            &with.store);
    // Each call of the factory makes a fresh tone owned by the returned unique pointer.
    m_calls.environment().makeTone = [] { return std::make_unique<callSoundTone>(); };
    m_calls.environment().rights = &with.rights;
    // A missed call's notification calls back from the selected phone device.
    m_history.setDialer([this](const QString &number) { m_calls.call(number, QVariant()); });
    // The new-voicemail sound, on the same output.
    auto *voicemailTone = new tone(this);
    // The tones have this object as parent, so they are deleted with it; the lambdas hold plain
    // pointers to them.
    m_voicemails.setTonePlayer([voicemailTone](const QString &source) { voicemailTone->play(source); });
    // The web-chat message tone, on the same output.
    auto *webchatTone = new tone(this);
    m_webchatSessions.setTonePlayer(
        [webchatTone](const QString &source) { webchatTone->play(source); });
    // The new chat message tone, on the same output.
    auto *chatTone = new tone(this);
    m_chats.setSoundPlayer([chatTone](const QString &source) { chatTone->play(source); });
    connectStartChain();
}

void modules::connectStartChain()
{
    // Every status change, a repeated success included, reaches loginStatusChanged.
    connect(&m_auth, &auth::statusChanged, this, &modules::loginStatusChanged);

    // The permissions are the own user's: the contacts name that user before `initialized`.
    models &registry = m_with.registry;
    zov::permissions &rights = m_with.rights;
    // When the registry has no own user, the previous id stays set.
    connect(&registry, &models::ownUserChanged, this, [&registry, &rights] {
        if (const auto own = registry.ownUser())
            rights.setOwnUserId(own->baseId());
    });

    // Qt calls the slots of one signal in the order of connection: this is the start order.
    connect(&m_contacts, &contacts::initialized, &rights, &permissions::init);
    connect(&m_contacts, &contacts::initialized, &m_omnigroups, &omnigroups::init);
    connect(&m_contacts, &contacts::initialized, &m_queues, &queues::init);
    connect(&m_contacts, &contacts::initialized, &m_calls, &calls::init);
    connect(&m_contacts, &contacts::initialized, &m_history, &history::init);
    connect(&m_contacts, &contacts::initialized, &m_userDetails, &userDetails::init);
    connect(&m_contacts, &contacts::initialized, &m_voicemails, &voicemails::init);
    connect(&m_contacts, &contacts::initialized, &m_recordings, &recordings::init);
    connect(&m_contacts, &contacts::initialized, &m_webchatSessions, &webchatSessions::init);
    connect(&m_contacts, &contacts::initialized, &m_messageTemplates, &messageTemplates::init);
    connect(&m_contacts, &contacts::initialized, &m_openingHours, &openingHours::init);

    // This is the second stage: it runs once per permissions load, and each contacts load starts
    // one.
    connect(&rights, &permissions::initialized, this, &modules::permissionsLoaded);
}

void modules::permissionsLoaded()
{
    // The permissions' answer may come after the session ended.
    if (m_auth.status() != AuthStatus::Success)
        return;
    // These four need the permissions, so they start only here and never straight from the
    // contacts.
    m_callFlowControl.init();
    m_sms.init();
    m_chats.init();
    m_soundFiles.init();
}

// Stops the managers in start order, contacts first and the second stage last, and stops the
// all-callers list too.
void modules::stopChain()
{
    m_contacts.stop();
    m_omnigroups.stop();
    m_queues.stop();
    m_allCallers.stop();
    m_calls.stop();
    m_history.stop();
    m_userDetails.stop();
    m_voicemails.stop();
    m_recordings.stop();
    m_webchatSessions.stop();
    m_messageTemplates.stop();
    m_openingHours.stop();
    m_callFlowControl.stop();
    m_sms.stop();
    m_chats.stop();
    m_soundFiles.stop();
}

void modules::loginStatusChanged()
{
    const bool success = m_auth.status() == AuthStatus::Success;
    // Autosave follows the status: Success turns it on, and any other status turns it off before
    // the stop.
    m_with.store.setAutoSave(success);
    if (success)
        m_contacts.init();
    else
        stopChain();
}

} // namespace zov
