#include "registry/modules.h"

#include "application.h"
#include "registry/models.h"
#include "settings.h"

namespace zov {

modules::modules(QObject *parent)
    : QObject(parent)
    , m_automations(application::instance()->settings())
    , m_updater(application::instance()->models()->versions(),
                application::instance()->restAPIManager(),
                [](const QString &version, const QString &branch) {
                    return application::instance()->settings()->isVersionSkipped(version, branch);
                })
{
    connectStartChain();
}

void modules::connectStartChain()
{
    // Qt calls the slots of one signal in the order of connection: this is the start order.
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
}

void modules::loginStatusChanged(bool success)
{
    application::instance()->settings()->setAutoSave(success);
    if (success)
        m_contacts.init();
}

} // namespace zov
