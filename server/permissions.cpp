/*
 * Loads the own user's rights from the service and keeps them as flags and numbers. init clears
 * the rights and, once the own user id is known, sends the query through request. parse reads the
 * general rights and the per-department values, then emits dataChanged and initialized. Each init
 * raises m_attempt, so answers and retries of an earlier init are dropped. A failure with no
 * answer or a 5xx status is retried after 5 s by the single-shot timer. Any other failure leaves
 * the rights cleared and initialized unsent.
 */
#include "permissions.h"

#include "logger.h"
#include "logmodulename.h"
#include "networkrequest.h"
#include "restapimanager.h"
#include "sessionrequests.h"
#include "utility.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace zov {

namespace {
// A missing, non-numeric or negative value grants nothing: read as -1 it would set every bit.
int permissionValue(const QJsonObject &entry)
{
    // Example: a missing "permission" or a text value gives 0, -1 becomes 0, and 6 stays 6.
    return qMax(utility::parseInt(entry.value(u"permission"), 0), 0);
}
} // namespace

permissions::permissions(restAPIManager &rest, QObject *parent)
    : QObject(parent)
    , m_rest(rest)
{
    m_retryTimer.setInterval(std::chrono::seconds(5));
    m_retryTimer.setSingleShot(true);
    connect(&m_retryTimer, &QTimer::timeout, this, &permissions::request);
}

int permissions::departmentPermission(const QString &departmentId) const
{
    // A department that is not listed has the value 0.
    return m_departmentPermissions.value(departmentId, 0);
}

void permissions::clear()
{
    // Department values are not reset here; parse overwrites them id by id.
    m_smsEditorPermitted = false;
    m_callTravelPermitted = false;
    m_changingUsersProfilePermitted = false;
    m_aiAssistantPermitted = false;
    m_desktopOperatorPermitted = false;
    m_soundFilesPermission = 0;
    m_commonContactsPermission = 0;
}

void permissions::init()
{
    clear();
    m_retryTimer.stop();
    // Raising the attempt makes answers and timer retries of earlier requests do nothing.
    ++m_attempt;
    // Without the own user id nothing is sent, and initialized is not emitted.
    if (m_ownUserId.isEmpty()) {
        logger::instance()->warning(moduleName(this),
                                    u"own user unknown, permissions not loaded"_qs);
        return;
    }
    request();
}

void permissions::request()
{
    networkRequest *sent =
        sessionRequests(m_rest.apiUrl(), m_requestTimeout).permissions(m_ownUserId);
    // The managers waiting for the rights wait on after a failure. One the network or the
    // service caused is tried again; a refusal waits for the next session's start.
    const int attempt = m_attempt;
    sessionRequests::whenAnswered(sent, this, [this, attempt](const sessionAnswer &answer) {
        // Only the answer to the latest init counts.
        if (attempt != m_attempt)
            return;
        if (!answer.failed())
            parse(answer.body);
        else if (answer.unanswered() || answer.status >= 500)
            m_retryTimer.start();
    });
    m_rest.send(sent);
}

void permissions::parse(const QByteArray &reply)
{
    const QJsonObject object = QJsonDocument::fromJson(reply).object();
    // A missing or non-array "general" value gives an empty loop.
    for (const QJsonValue &value : object.value(u"general").toArray()) {
        const QJsonObject entry = value.toObject();
        // Only rights in the user namespace are read.
        if (utility::parseString(entry.value(u"namespace")) != u"user")
            continue;
        const int p = permissionValue(entry);
        const QString type = utility::parseString(entry.value(u"type"));
        // The SMS editor needs both the create bit and the read bit. Example: read alone gives
        // false.
        if (type == u"sms")
            m_smsEditorPermitted = (p & (create | read)) == (create | read);
        else if (type == u"call_travel")
            m_callTravelPermitted = p & read;
        else if (type == u"ai_assistant")
            m_aiAssistantPermitted = p & read;
        else if (type == u"desktop_operator")
            m_desktopOperatorPermitted = p & read;
        else if (type == u"common_contacts")
            m_commonContactsPermission = p;
        else if (type == u"pbx_soundfile")
            m_soundFilesPermission = p;
        else if (type == u"handle_users_profile_or_calendar")
            m_changingUsersProfilePermitted = p & create;
    }
    for (const QJsonValue &value : object.value(u"cms_department").toArray()) {
        const QJsonObject entry = value.toObject();
        // Entries without both a permission and a department id are skipped.
        if (entry.contains(u"permission") && entry.contains(u"cms_department_id"))
            m_departmentPermissions.insert(utility::parseString(entry.value(u"cms_department_id")),
                                           permissionValue(entry));
    }
    // Both signals are emitted only after a parsed answer, never after a failure.
    emit dataChanged();
    emit initialized();
}

} // namespace zov
