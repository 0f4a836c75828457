#include "registry/modules.h"

#include "application.h"
#include "registry/models.h"
#include "settings.h"

namespace zov {

namespace {
application *app()
{
    return application::instance();
}
} // namespace

modules::modules(QObject *parent)
    : QObject(parent)
    , m_auth(*app()->restAPIManager(), *app()->connectionManager(), *app()->settings(),
             *app()->saml(), *app()->websocket(), app()->models()->pendingCmdlActions())
    , m_automations(app()->settings())
    , m_updater(app()->models()->versions(), app()->restAPIManager(),
                [](const QString &version, const QString &branch) {
                    return app()->settings()->isVersionSkipped(version, branch);
                })
{
    connectStartChain();
}

void modules::connectStartChain()
{
    connect(&m_auth, &auth::statusChanged, this, &modules::loginStatusChanged);

    // The permissions are the own user's: the contacts name that user before `initialized`.
    connect(app()->models(), &models::ownUserChanged, this, [] {
        if (const auto own = app()->models()->ownUser())
            app()->permissions()->setOwnUserId(own->baseId());
    });

    // Qt calls the slots of one signal in the order of connection: this is the start order.
    zov::permissions *rights = app()->permissions();
    connect(&m_contacts, &contacts::initialized, rights, &permissions::init);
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

    connect(rights, &permissions::initialized, &m_callFlowControl, &callFlowControl::init);
    connect(rights, &permissions::initialized, &m_sms, &sms::init);
    connect(rights, &permissions::initialized, &m_chats, &chats::init);
    connect(rights, &permissions::initialized, &m_soundFiles, &soundFiles::init);
}

void modules::loginStatusChanged()
{
    const bool success = m_auth.status() == AuthStatus::Success;
    app()->settings()->setAutoSave(success);
    if (success)
        m_contacts.init();
}

} // namespace zov
