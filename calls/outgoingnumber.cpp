/*
 * Holds one selectable caller-id number and sends the caller-id choice for it. Setters emit
 * dataChanged only when assign reports a change, while parseFromJSON and update always emit it.
 * activate and nextCall build request paths from the number's id and send them through post, which
 * needs the manager given at construction.
 */
#include "outgoingnumber.h"

#include "restapimanager.h"
#include "serverrequest.h"
#include "utility.h"

namespace zov {

outgoingNumber::outgoingNumber(restAPIManager *rest)
    : m_rest(rest)
{}

// clang-format off
void outgoingNumber::setName(const QString &value) { if (assign(m_name, value)) emit dataChanged(); }
void outgoingNumber::setUserId(const QString &value) { if (assign(m_server.userId, value)) emit dataChanged(); }
void outgoingNumber::setLanguage(const QString &value) { if (assign(m_server.language, value)) emit dataChanged(); }
void outgoingNumber::setType(const QString &value) { if (assign(m_server.type, value)) emit dataChanged(); }
void outgoingNumber::setE164Number(const QString &value) { if (assign(m_server.e164Number, value)) emit dataChanged(); }
void outgoingNumber::setLabel(const QString &value) { if (assign(m_server.label, value)) emit dataChanged(); }
// clang-format on

bool outgoingNumber::parseFromJSON(const QJsonObject &json)
{
    // The id is read first because activate and nextCall put it into their request paths.
    readId(json);
    readString(json, u"pbx_user_id", m_server.userId);
    readString(json, u"e164", m_server.e164Number);
    readString(json, u"ast_language_id", m_server.language);
    readString(json, u"type", m_server.type);
    readString(json, u"label", m_server.label);
    // Emitted once per parse, whether or not any field changed.
    emit dataChanged();
    return true;
}

bool outgoingNumber::update(const QSharedPointer<zov::listItem> &)
{
    emit dataChanged();
    return true;
}

void outgoingNumber::post(const QString &path)
{
    // m_rest is a QPointer, so once the manager is destroyed the request is not sent.
    if (m_rest)
        serverRequest::send(*m_rest, this, QNetworkAccessManager::PostOperation, path);
}

// Sends two POSTs without an answer handler: the first clears the next-call choice with "0", the
// second sets the forced number. For id "7" with yes, the second path is "/user/cid/7/force"; with
// no, it is "/user/cid/0/force".
void outgoingNumber::activate(bool yes)
{
    // The id is the service's, but it still goes into a path: escaped, it stays one segment.
    const QString number = yes ? QString::fromLatin1(utility::escape(id())) : QStringLiteral("0");
    post(QStringLiteral("/user/cid/0/nextcall"));
    post(QStringLiteral("/user/cid/") + number + QStringLiteral("/force"));
}

// For id "7" with yes the path is "/user/cid/7/nextcall"; with no it is "/user/cid/0/nextcall".
void outgoingNumber::nextCall(bool yes)
{
    const QString number = yes ? QString::fromLatin1(utility::escape(id())) : QStringLiteral("0");
    post(QStringLiteral("/user/cid/") + number + QStringLiteral("/nextcall"));
}

} // namespace zov
