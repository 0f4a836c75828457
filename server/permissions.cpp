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
    return qMax(utility::parseInt(entry.value(u"permission"), 0), 0);
}
} // namespace

permissions::permissions(restAPIManager &rest, QObject *parent)
    : QObject(parent)
    , m_rest(rest)
{}

int permissions::departmentPermission(const QString &departmentId) const
{
    return m_departmentPermissions.value(departmentId, 0);
}

void permissions::clear()
{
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
    if (m_ownUserId.isEmpty()) {
        logger::instance()->warning(moduleName(this),
                                    u"own user unknown, permissions not loaded"_qs);
        return;
    }
    networkRequest *request =
        sessionRequests(m_rest.apiUrl(), m_requestTimeout).permissions(m_ownUserId);
    // A failed request changes nothing more: the managers waiting for the rights wait on.
    sessionRequests::whenAnswered(request, this, [this](const sessionAnswer &answer) {
        if (!answer.failed())
            parse(answer.body);
    });
    m_rest.send(request);
}

void permissions::parse(const QByteArray &reply)
{
    const QJsonObject object = QJsonDocument::fromJson(reply).object();
    for (const QJsonValue &value : object.value(u"general").toArray()) {
        const QJsonObject entry = value.toObject();
        if (utility::parseString(entry.value(u"namespace")) != u"user")
            continue;
        const int p = permissionValue(entry);
        const QString type = utility::parseString(entry.value(u"type"));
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
        if (entry.contains(u"permission") && entry.contains(u"cms_department_id"))
            m_departmentPermissions.insert(utility::parseString(entry.value(u"cms_department_id")),
                                           permissionValue(entry));
    }
    emit dataChanged();
    emit initialized();
}

} // namespace zov
