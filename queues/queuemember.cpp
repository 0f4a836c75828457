/*
 * Parses one queue agent, keeps it up to date and sends its membership requests. parseFromJSON
 * reads the service's keys into the server fields and the separate web-chat count, then attaches a
 * contact. For a member with a user id that is the registry's contact of that user; otherwise it
 * is a new contact built from the name. update() copies a newer member's values over. remove,
 * pause and resume all go through sendMembership, which builds the escaped member path.
 * queuePermissions reads the four access flags and marks itself parsed.
 */
#include "queuemember.h"

#include "contact.h"
#include "contactsmodel.h"
#include "serverrequest.h"

namespace zov {

queueMember::queueMember(const queueEnvironment *environment)
    : m_environment(environment)
{}

void queueMember::setName(const QString &value) { set(m_server.name, value); }
void queueMember::setUserId(const QString &value) { set(m_server.userId, value); }
void queueMember::setQueueId(const QString &value) { set(m_server.queueId, value); }
void queueMember::setRemoteNumber(const QString &value) { set(m_server.remoteNumber, value); }
void queueMember::setRemoteName(const QString &value) { set(m_server.remoteName, value); }
void queueMember::setPausedReason(const QString &value) { set(m_server.pausedReason, value); }
void queueMember::setPaused(bool value) { set(m_server.paused, value); }
void queueMember::setRemoteSeconds(int value) { set(m_server.remoteSeconds, value); }
void queueMember::setPenalty(int value) { set(m_server.penalty, value); }
void queueMember::setPriority(int value) { set(m_server.priority, value); }
void queueMember::setWarpuptime(int value) { set(m_server.warpuptime, value); }
void queueMember::setCallsTaken(int value) { set(m_server.callsTaken, value); }
void queueMember::setWebchatsTaken(int value) { set(m_webchatsTaken, value); }
void queueMember::setLastCall(int value) { set(m_server.lastCall, value); }
void queueMember::setAvgCallLength(int value) { set(m_server.avgCallLength, value); }
void queueMember::setSkills(int value) { set(m_server.skills, value); }

// durBridged has its own change signal instead of dataChanged, so the per-second increment wakes
// only the bindings on this value.
void queueMember::setDurBridged(int value)
{
    if (assign(m_server.durBridged, value))
        emit durBridgedChanged();
}

bool queueMember::parseFromJSON(const QJsonObject &json)
{
    readId(json);
    // A name beginning "Exernal:" has those first eight characters replaced by "External:". A
    // missing name key leaves the name as it was.
    if (readString(json, u"membername", m_server.name) &&
        m_server.name.startsWith(QLatin1String("Exernal:")))
        m_server.name.replace(0, 8, QStringLiteral("External:"));
    readString(json, u"remote_name", m_server.remoteName);
    readString(json, u"remote_number", m_server.remoteNumber);
    readInt(json, u"remote_seconds", m_server.remoteSeconds);
    readString(json, u"pbx_queue_id", m_server.queueId);
    readString(json, u"pbx_user_id", m_server.userId);
    readInt(json, u"penalty", m_server.penalty);
    // Paused arrives as a number: any non-zero value means paused, and a missing key keeps the
    // earlier state.
    int paused = 0;
    if (readInt(json, u"paused", paused))
        m_server.paused = paused != 0;
    readInt(json, u"priority", m_server.priority);
    readInt(json, u"wrapuptime", m_server.warpuptime);
    readInt(json, u"calls_taken", m_server.callsTaken);
    readInt(json, u"webchats_taken", m_webchatsTaken);
    readInt(json, u"last_call", m_server.lastCall);
    readInt(json, u"avg_call_length", m_server.avgCallLength);
    readInt(json, u"skills", m_server.skills);
    readString(json, u"paused_reason", m_server.pausedReason);
    readInt(json, u"dur_bridged", m_server.durBridged);

    // The earlier contact is dropped first, so a lookup that finds nothing leaves the member
    // without a contact.
    m_server.contact.reset();
    if (!m_server.userId.isEmpty()) {
        m_server.contact = contactsModel::findContactById(m_server.userId + QStringLiteral("_user"));
    } else {
        // An external number: a contact of its own, which no list of contacts holds.
        m_server.userId = id() + QStringLiteral("_queueMember");
        // Every parse of an external member makes a fresh contact holding only the name. userId is
        // overwritten with the same synthetic id.
        m_server.contact = QSharedPointer<zov::contact>::create();
        m_server.contact->parseFromJSON({{"name", m_server.name}});
        m_server.contact->setId(m_server.userId);
    }
    emit dataChanged();
    return true;
}

bool queueMember::update(const QSharedPointer<zov::listItem> &other)
{
    const auto newer = other.objectCast<queueMember>();
    if (!newer)
        return false;
    m_server = newer->m_server;
    // A zero count from the newer member keeps the current one, and any positive count replaces
    // it. For example, current 3 with newer 0 stays 3, while newer 5 gives 5.
    if (newer->m_webchatsTaken > 0)
        m_webchatsTaken = newer->m_webchatsTaken;
    setDeprecated(newer->deprecated());
    emit dataChanged();
    return true;
}

void queueMember::sendMembership(int operation, const QByteArray &body)
{
    // Without an environment or REST client nothing is sent and nothing is reported.
    if (!m_environment || !m_environment->rest)
        return;
    // The ids are the service's own; escaped all the same, so that none can add a path segment.
    const QString path = QStringLiteral("/queue/%1/member/%2")
                             .arg(QString::fromLatin1(QUrl::toPercentEncoding(m_server.queueId)),
                                  QString::fromLatin1(QUrl::toPercentEncoding(id())));
    // The int is cast back to a QNetworkAccessManager operation, so callers must pass values of
    // that enum.
    serverRequest::send(*m_environment->rest, this,
                        QNetworkAccessManager::Operation(operation), path, body);
}

void queueMember::remove()
{
    // Removal is a DELETE with no body. Pause and resume send the same custom operation and differ
    // only in the form value paused=1 or paused=0.
    sendMembership(QNetworkAccessManager::DeleteOperation, {});
}

void queueMember::pause()
{
    sendMembership(QNetworkAccessManager::CustomOperation, QByteArrayLiteral("paused=1"));
}

void queueMember::resume()
{
    sendMembership(QNetworkAccessManager::CustomOperation, QByteArrayLiteral("paused=0"));
}

queuePermissions &queuePermissions::operator=(const queuePermissions &other)
{
    // m_parsed keeps its own value, so a target never parsed still reports unparsed after taking
    // another's rights.
    m_canPickupCall = other.m_canPickupCall;
    m_canPauseMembers = other.m_canPauseMembers;
    m_canLogoutMembers = other.m_canLogoutMembers;
    m_canLoginMembers = other.m_canLoginMembers;
    return *this;
}

bool queuePermissions::parseFromJSON(const QJsonObject &json)
{
    readBool(json, u"pickup_call", m_canPickupCall);
    readBool(json, u"pause_members", m_canPauseMembers);
    readBool(json, u"logout_members", m_canLogoutMembers);
    readBool(json, u"login_members", m_canLoginMembers);
    // The object is marked parsed whatever keys it held, even when the access object is empty.
    m_parsed = true;
    return true;
}

} // namespace zov
