/*
 * Loads the user's omni-channel groups from /user/omnigroup and keeps only those with a web-chat
 * channel in the registry's omnigroups list. init starts a new run, so answers to an earlier init
 * are dropped, and passes the reply to omnigroupConfigReceived. That method first marks every
 * listed group deprecated. It then revives or appends each group in the reply, removes the groups
 * still deprecated, and emits omnigroupCreated for every group it kept.
 */
#include "omnigroups.h"

#include "logger.h"
#include "models.h"
#include "omnigroup.h"
#include "serverrequest.h"

#include <QJsonArray>

namespace zov {

namespace {
const QString moduleName = QStringLiteral("omnigroups");
} // namespace

omnigroups::omnigroups(restAPIManager &rest, models &registry, QObject *parent)
    : QObject(parent)
    , m_rest(rest)
    , m_registry(registry)
{}

void omnigroups::init()
{
    m_runs.next();
    logger::instance()->info(moduleName, QStringLiteral("initiating omnigroups"));
    serverRequest::get(
        m_rest, this, QStringLiteral("/user/omnigroup"),
        m_runs.guard(serverRequest::answerHandler([this](const sessionAnswer &answer) {
            if (answer.failed()) {
                logger::instance()->error(
                    moduleName,
                    QStringLiteral("error when sending get channels request: ") +
                        QString::number(int(answer.error)),
                    QString());
                return;
            }
            omnigroupConfigReceived(QJsonDocument::fromJson(answer.body));
        })));
}

void omnigroups::omnigroupConfigReceived(const QJsonDocument &reply)
{
    // In step with the reply rather than appended to: a reconnection lists no group twice.
    zov::list &groups = *m_registry.omnigroups();
    QList<QSharedPointer<omnigroup>> kept;
    groups.deprecateAll();
    for (const QJsonValue &value : reply.array()) {
        auto group = QSharedPointer<omnigroup>::create();
        group->parseFromJSON(value.toObject());
        if (!group->hasWebchat())
            continue;
        // A group already listed and still marked deprecated is updated in place, which keeps its
        // object, and is un-deprecated so that removeDeprecated spares it.
        if (const auto known = groups.find(group->id()).objectCast<omnigroup>();
            known && known->deprecated()) {
            known->update(group);
            known->setDeprecated(false);
            kept.append(known);
        } else {
            groups.append(group);
            kept.append(group);
        }
    }
    // Groups missing from this reply, or no longer offering web chat, are still deprecated and are
    // removed here.
    groups.removeDeprecated();
    for (const auto &group : kept)
        emit omnigroupCreated(group);
}

} // namespace zov
