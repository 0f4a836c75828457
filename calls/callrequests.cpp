// The look-ups of a kept call that fill the lists beside it in the call window (earlier calls with
// the party, the call's path), and the automations it runs by hand and as it goes.
#include "autom.h"
#include "call.h"
#include "callhistory.h"
#include "calltravel.h"
#include "contactsmodel.h"
#include "models.h"
#include "permissions.h"
#include "serverrequest.h"
#include "settings.h"
#include "user.h"
#include "utility.h"

#include <QJsonArray>

namespace zov {

void call::requestHistory()
{
    // Only the ancestor call with a first contact, an empty history and a REST client asks.
    if (!m_firstCallContact || m_history.count() > 0 || !m_isAncestor || !m_environment ||
        !m_environment->rest)
        return;
    // The number is the caller's own text (a SIP From user part): it goes into the path escaped,
    // so it can never name another resource.
    const QString number = m_firstCallContact->number();
    // A party without earlier calls would be asked for again with every report.
    if (number == m_requestedHistoryNumber)
        return;
    // The number is recorded before the request, so a repeat for the same number is skipped even
    // when the reply is empty or never comes.
    m_requestedHistoryNumber = number;
    serverRequest::get(*m_environment->rest, this,
                       QStringLiteral("/user/call/") + QString::fromLatin1(utility::escape(number)),
                       [this](const QJsonDocument &reply) {
                           // The reply replaces the list. Rows are built with ownCallHistory
                           // false, so each links the company user on the own side, and all are
                           // inserted at the top in one step.
                           m_history.clear();
                           QList<QSharedPointer<listItem>> rows;
                           for (const QJsonValue &entry : reply.object().value(u"info").toArray()) {
                               auto row = QSharedPointer<callHistory>::create(false, m_environment);
                               row->parseFromJSON(entry.toObject());
                               rows.append(row);
                           }
                           m_history.insert(0, rows);
                       });
}

void call::requestCallTravel()
{
    if (!m_isAncestor || !m_environment || !m_environment->rest || !m_environment->store ||
        !m_environment->rights || !m_environment->rights->callTravelPermitted())
        return;
    const auto shared = m_environment->store->selectedUserShared();
    // The path is fetched only when the user's shared settings allow it, and only while an
    // incoming leg rings or full-screen mode is on.
    if (!shared || !shared->showCallTravel() ||
        !(containsIncomingRingChannel() || shared->fullscreenMode()))
        return;
    serverRequest::get(
        *m_environment->rest, this,
        QStringLiteral("/user/calltravel/") +
            QString::fromLatin1(utility::escape(m_server.callGuid)),
        [this](const QJsonDocument &reply) {
            // The registry is read when the reply arrives, not when the request was made.
            models *registry = m_environment->registry;
            callTravelBuilder::build(m_callTravel, m_server.direction, reply.object(),
                                     callTravelBuilder::variant::live, zov::callTravel::now(),
                                     registry ? registry->queues() : nullptr);
            // User details are looked for only in a path with at least two steps.
            if (m_callTravel.count() > 1)
                findUserDetailsInCallTravel();
            if (registry)
                registry->callsWithCallTravel()->invalidate();
        });
}

void call::findUserDetailsInCallTravel()
{
    const auto shared = m_environment && m_environment->store
                            ? m_environment->store->selectedUserShared()
                            : nullptr;
    if (!shared || !shared->showUserInfoOnAnsweringMissedCall())
        return;
    // The user latest in the path is the one who had the call last.
    for (int row = m_callTravel.count() - 1; row >= 0; --row) {
        // Steps are searched from the last; the first that can show user info and whose appId plus
        // "_user" is a known contact wins. Example: of steps 0 to 3, only 1 and 3 qualify, so step
        // 3 is shown. Without a match nothing changes and any earlier choice stays.
        const auto step = m_callTravel.at(row).objectCast<zov::callTravel>();
        if (!step || !step->canShowUserInfo())
            continue;
        if (const auto user =
                contactsModel::findContactById(step->appId() + QStringLiteral("_user"))) {
            m_userToShow = user;
            m_showUserDetails = true;
            emit dataChanged();
            return;
        }
    }
}

void call::triggerAutomations()
{
    const auto user = m_environment && m_environment->store
                          ? m_environment->store->selectedUserLocal()
                          : nullptr;
    // Hands the selected user's automations to the list overload; without a local user nothing
    // runs.
    if (user)
        triggerAutomations(*user->automations());
}

void call::triggerAutomation(const QString &automationId)
{
    const auto user = m_environment && m_environment->store
                          ? m_environment->store->selectedUserLocal()
                          : nullptr;
    if (!user)
        return;
    // A hand-run automation is not recorded in m_triggeredAutomationIds, so it can run any number
    // of times and does not keep a later hang-up trigger from running it.
    if (const auto automation =
            user->automations()->find(automationId).objectCast<zovPref::autom>())
        automation->trigger(automationVariables());
}

void call::triggerHangupAutomations()
{
    const auto user = m_environment && m_environment->store
                          ? m_environment->store->selectedUserLocal()
                          : nullptr;
    if (!user)
        return;
    for (const auto &item : user->automations()->items()) {
        const auto automation = item.objectCast<zovPref::autom>();
        // An id already in m_triggeredAutomationIds is skipped and each one run here is added, so
        // a second hang-up report runs none of them again; device filtering is left to
        // checkAutomationPhoneDevices.
        if (!automation || m_triggeredAutomationIds.contains(automation->id()) ||
            !automation->triggerOnHangupCall() || !checkAutomationPhoneDevices(automation))
            continue;
        m_triggeredAutomationIds.insert(automation->id());
        automation->trigger(automationVariables());
    }
}

} // namespace zov
