/*
 * Holds the CRM and help-desk integrations and routes work to them. The constructor gives each
 * integration the shared environment and network manager. start() connects the permissions, the
 * login and the registry's calls list. init() fetches the user's CRM records into the Dynamics 365
 * and Lime preference items, keeping `blocked` set until the reply is taken. Each change of an
 * ancestor call, and its deletion, is passed to every integration in the order callOrder()
 * returns.
 */
#include "integrations.h"

#include "auth.h"
#include "call.h"
#include "dynamics365integration.h"
#include "limeintegration.h"
#include "models.h"
#include "permissions.h"
#include "serverrequest.h"
#include "settings.h"
#include "user.h"
#include "utility.h"

#include <QJsonArray>
#include <QJsonObject>

namespace zov {

integrations::integrations(QObject *parent)
    : QObject(parent)
{
    // Every integration gets the one network manager owned by this container.
    m_environment.network = &m_network;
    for (crmIntegration *each : callOrder())
        each->setEnvironment(&m_environment);
}

integrations::~integrations() = default;

QList<crmIntegration *> integrations::callOrder()
{
    // Each call change reaches the integrations in this order, so reordering changes which one
    // acts on a call first.
    return {&m_lime,    &m_dynamics365, &m_zendesk,    &m_salesforce,
            &m_hubspot, &m_pipedrive,   &m_supportpal, &m_freshdesk};
}

void integrations::start(const services &with)
{
    m_with = with;
    m_environment.rest = with.rest;
    m_environment.store = with.store;
    // UniqueConnection keeps a repeated start() from connecting init, watching or the login slot
    // twice.
    if (with.rights)
        connect(with.rights, &permissions::initialized, this, &integrations::init,
                Qt::UniqueConnection);
    if (with.registry)
        followCalls(with.registry->calls());
    if (with.login)
        connect(with.login, &auth::statusChanged, this, &integrations::loginStatusChanged,
                Qt::UniqueConnection);
}

void integrations::loginStatusChanged()
{
    // Only a successful login is passed on; any other status change is ignored.
    if (!m_with.login || m_with.login->status() != AuthStatus::Success)
        return;
    // Only these three integrations are told of the app's authorization.
    m_salesforce.appAuthorizationSuccess();
    m_hubspot.appAuthorizationSuccess();
    m_pipedrive.appAuthorizationSuccess();
}

void integrations::setBlocked(bool blocked)
{
    if (m_blocked == blocked)
        return;
    m_blocked = blocked;
    emit blockedChanged();
}

void integrations::init()
{
    m_runs.next();
    // Blocked from the start of each fetch; without a rest manager it returns here and stays
    // blocked.
    setBlocked(true);
    if (!m_with.rest)
        return;
    serverRequest::get(*m_with.rest, this, QStringLiteral("/user/crm"),
                       m_runs.guard([this](const QJsonDocument &reply) { takeRecords(reply); }));
}

void integrations::takeRecords(const QJsonDocument &reply)
{
    // Without a selected user the records are dropped, but blocked is still cleared.
    const auto user = m_with.store ? m_with.store->selectedUserShared() : nullptr;
    if (user) {
        for (const QJsonValue &entry : reply.array()) {
            const QJsonObject record = entry.toObject();
            // Entries without crm_type are skipped, and types other than the two below are
            // ignored.
            if (!record.contains(u"crm_type"))
                continue;
            const QString type = utility::parseString(record.value(u"crm_type"));
            if (type == u"dynamics_365")
                user->dynamics365Integration()->parseFromJSON(record);
            else if (type == u"lime_crm")
                user->limeIntegration()->parseFromJSON(record);
        }
    }
    setBlocked(false);
}

void integrations::followCalls(list *calls)
{
    if (!calls)
        return;
    // Calls inserted later are watched as they arrive; those already in the list are watched just
    // below.
    connect(calls, &QAbstractItemModel::rowsInserted, this,
            [this, calls](const QModelIndex &, int first, int last) {
                for (int row = first; row <= last; ++row)
                    watchCall(calls->at(row).data());
            });
    for (const auto &item : calls->items())
        watchCall(item.data());
}

void integrations::watchCall(QObject *object)
{
    auto *kept = qobject_cast<zov::call *>(object);
    // Items that are not calls are ignored.
    if (!kept)
        return;
    connect(kept, &listItem::dataChanged, this, &integrations::callChanged, Qt::UniqueConnection);
    // Inside the call's destructor, while its direction, legs and party are still whole.
    connect(kept, &zov::call::aboutToDelete, this, &integrations::callChanged,
            Qt::ConnectionType(Qt::DirectConnection | Qt::UniqueConnection));
}

void integrations::callChanged()
{
    auto *changed = qobject_cast<zov::call *>(sender());
    // sender() is null when this runs as a direct call rather than from a signal; only ancestor
    // calls go on to the integrations.
    if (!changed || !changed->isAncestor())
        return;
    for (crmIntegration *each : callOrder())
        each->processCall(changed);
}

} // namespace zov
