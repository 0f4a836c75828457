/*
 * Holds the one installed web-chat environment behind a file-level pointer and answers the items'
 * lookups through its registry and REST client. Each lookup checks its pointer first, so an empty
 * environment gives empty answers and logs nothing.
 */
#include "webchatenvironment.h"

#include "contact.h"
#include "contactsmodel.h"
#include "logger.h"
#include "models.h"
#include "restapimanager.h"
#include "serverrequest.h"

#include <QUrl>

namespace zov {

namespace {
const webchatEnvironment *installed = nullptr;
} // namespace

const webchatEnvironment &webchatEnvironment::current()
{
    // The fallback has null pointers, empty callbacks and the default clock, so callers always get
    // a usable reference.
    static const webchatEnvironment empty;
    return installed ? *installed : empty;
}

void webchatEnvironment::install(const webchatEnvironment *environment)
{
    installed = environment;
}

QString webchatEnvironment::ownUserId() const
{
    const auto own = registry ? registry->ownUser() : nullptr;
    return own ? own->baseId() : QString();
}

QSharedPointer<zov::contact> webchatEnvironment::findAgent(const QString &agentId) const
{
    if (!registry)
        return {};
    const auto own = registry->ownUser();
    if (own && own->baseId() == agentId)
        return own;
    // Other users sit among the contacts under their id with the suffix "_user"; a found item that
    // is not a contact becomes null through objectCast.
    return registry->contactsModel()
        ->master()
        ->find(agentId + QStringLiteral("_user"))
        .objectCast<contact>();
}

QString webchatEnvironment::segment(const QString &id)
{
    // Percent-encodes every byte outside the unreserved set, so a "/" or "?" in the id cannot
    // split the path or start a query.
    return QString::fromLatin1(QUrl::toPercentEncoding(id));
}

void webchatEnvironment::logRequest(const QString &module, const QString &description,
                                    const QString &path) const
{
    if (!rest)
        return;
    // The caller's description carries the opening bracket; only the closing one is added here.
    logger::instance()->debug(
        module,
        description + serverRequest::url(rest->apiUrl(), path).toString() + QStringLiteral("]"),
        QString());
}

} // namespace zov
