/*
 * Turns one service record of a finished call into a history row. parseFromJSON reads the fields,
 * links the contact or company user that contactsModel finds, and derives the remote name, the
 * remote number and the day heading. The classification helpers read only the direction,
 * disposition and user ids parsed there. On request, a row fetches its call's path over REST into
 * its own list, or runs one of the selected user's automations with the remote number and name.
 * Both requests need the environment given at construction and do nothing without it.
 */
#include "callhistory.h"

#include "autom.h"
#include "callenvironment.h"
#include "calltravel.h"
#include "contactsmodel.h"
#include "models.h"
#include "permissions.h"
#include "serverrequest.h"
#include "settings.h"
#include "user.h"
#include "utility.h"

namespace zov {

namespace {
// Only this exact text means outgoing; any other direction, empty included, counts as not outgoing
// when picking the remote number and in isMissed, while isInternal needs "IN" exactly.
const QLatin1String outgoing("OUT");
} // namespace

callHistory::callHistory(bool ownCallHistory, const callEnvironment *environment)
    : m_environment(environment)
    , m_ownCallHistory(ownCallHistory)
{
    setObjectName(QStringLiteral("callHistory"));
}

void callHistory::setExpanded(bool value)
{
    if (assign(m_expanded, value))
        emit dataChanged();
}

QString callHistory::getFullContactName() const
{
    if (!m_contact)
        return {};
    if (m_contact->surname().isEmpty())
        return m_contact->name();
    return m_contact->name() + QLatin1Char(' ') + m_contact->surname();
}

QString callHistory::contactNameAndNumber() const
{
    if (!m_contact)
        return m_remoteNumber;
    return m_contact->fullName() + QStringLiteral(" - ") + m_remoteNumber;
}

bool callHistory::isInternal() const
{
    return (m_direction == outgoing && !m_dstPbxUserId.isEmpty()) ||
           (m_direction == QLatin1String("IN") && !m_srcPbxUserId.isEmpty());
}

bool callHistory::isMissed() const
{
    static const QStringList missed = {QStringLiteral("CANCEL"), QStringLiteral("ABANDON"),
                                       QStringLiteral("BUSY")};
    return m_direction != outgoing && missed.contains(m_disposition);
}

QString callHistory::displayName(bool own) const
{
    // own picks the far end: with own set, an outgoing row gives dst and an incoming row gives
    // src; without own it is the reverse.
    const QString number = own == (m_direction == outgoing) ? m_dstNumber : m_srcNumber;
    if (!m_contact)
        return number;
    return own ? m_contact->fullName() + QStringLiteral(" - ") + number : m_contact->fullName();
}

QSharedPointer<callHistory> callHistory::findByTranscriptionId(const zov::list *rows,
                                                               const QString &id)
{
    if (!rows)
        return {};
    for (const auto &item : rows->items()) {
        const auto row = item.objectCast<callHistory>();
        if (row && row->m_transcriptionId == id)
            return row;
    }
    return {};
}

bool callHistory::parseFromJSON(const QJsonObject &json)
{
    readId(json);
    readInt(json, u"billsec", m_billsec);
    readString(json, u"call_guid", m_callGuid);
    readDateTime(json, u"calldate", m_callDate);
    readString(json, u"direction", m_direction);
    readString(json, u"disposition", m_disposition);
    readString(json, u"dst", m_dstNumber);
    readString(json, u"src", m_srcNumber);
    readString(json, u"org_src", m_orgSrcNumber);
    readString(json, u"transcript_id", m_transcriptionId);
    readString(json, u"transcript_status", m_transcriptionStatus);
    readString(json, u"dst_pbx_user_id", m_dstPbxUserId);
    readString(json, u"src_pbx_user_id", m_srcPbxUserId);
    QString remoteContactId;
    readString(json, u"remote_pbx_contact_id", remoteContactId);

    const bool isOut = m_direction == outgoing;
    // The link id decides whose details the row shows. Own history prefers the remote contact
    // ("<id>_contact"), else the remote company user; a row under a live call takes the own-side
    // user. Example: own history, direction "IN", no remote contact, src_pbx_user_id "42" gives
    // "42_user".
    QString linkedId;
    if (m_ownCallHistory && !remoteContactId.isEmpty())
        linkedId = remoteContactId + QStringLiteral("_contact");
    else if (m_ownCallHistory)
        linkedId = (isOut ? m_dstPbxUserId : m_srcPbxUserId) + QStringLiteral("_user");
    else
        linkedId = (isOut ? m_srcPbxUserId : m_dstPbxUserId) + QStringLiteral("_user");
    m_contact = contactsModel::findContactById(linkedId);

    // The remote name comes only from the linked contact, so an unlinked row has an empty name;
    // the number is still chosen by direction.
    m_remoteName = getFullContactName();
    m_remoteNumber = isOut ? m_dstNumber : m_srcNumber;
    // The day heading follows the user's clock, as the row's time does.
    if (m_callDate.isValid())
        m_sectionName = m_callDate.toLocalTime().toString(QStringLiteral("ddd MMMM d yyyy"));
    emit dataChanged();
    // Parsing never reports failure.
    return true;
}

bool callHistory::update(const QSharedPointer<zov::listItem> &)
{
    // The given item is ignored; the row only tells its views to re-read.
    emit dataChanged();
    return true;
}

void callHistory::clearTranscriptionId()
{
    m_transcriptionId.clear();
    emit dataChanged();
}

void callHistory::triggerAutomation(const QString &automationId)
{
    if (!m_environment || !m_environment->store)
        return;
    const auto user = m_environment->store->selectedUserLocal();
    if (!user)
        return;
    const auto automation = user->automations()->find(automationId).objectCast<zovPref::autom>();
    if (!automation)
        return;
    zovPref::autom::variables variables;
    // Only non-empty values are passed, as $(REMOTE_NUMBER) and $(REMOTE_NAME).
    if (!m_remoteNumber.isEmpty())
        variables.append({QStringLiteral("$(REMOTE_NUMBER)"), m_remoteNumber});
    if (!m_remoteName.isEmpty())
        variables.append({QStringLiteral("$(REMOTE_NAME)"), m_remoteName});
    automation->trigger(variables);
}

void callHistory::requestCallTravel()
{
    // Only incoming rows ask, and only with a REST client and the call-travel permission.
    if (m_direction != QLatin1String("IN") || !m_environment || !m_environment->rest ||
        !m_environment->rights || !m_environment->rights->callTravelPermitted())
        return;
    // The environment pointer is captured for the reply, which reads the registry's queues, if
    // any, when it arrives.
    const callEnvironment *environment = m_environment;
    serverRequest::get(*m_environment->rest, this,
                       QStringLiteral("/user/calltravel/") +
                           QString::fromLatin1(utility::escape(m_callGuid)),
                       [this, environment](const QJsonDocument &reply) {
                           // Each reply rebuilds m_callTravel in the history variant, with the
                           // current time passed in.
                           callTravelBuilder::build(
                               m_callTravel, m_direction, reply.object(),
                               callTravelBuilder::variant::history, zov::callTravel::now(),
                               environment->registry ? environment->registry->queues() : nullptr);
                       });
}

} // namespace zov
