#include "voicemails.h"

#include "models.h"
#include "serverrequest.h"
#include "utility.h"
#include "voicemail.h"

#include <QJsonArray>

namespace zov {

voicemails::voicemails(restAPIManager &rest, models &registry, QObject *parent)
    : QObject(parent)
    , m_rest(rest)
    , m_registry(registry)
{}

void voicemails::init()
{
    m_runs.next();
    m_registry.voicemails()->clear();
    serverRequest::get(
        m_rest, this, QStringLiteral("/user/mailbox"),
        m_runs.guard([this](const QJsonDocument &reply) {
            for (const QJsonValue &mailbox : serverRequest::arrayOf(reply)) {
                const QString id = utility::parseString(mailbox.toObject().value(u"id"));
                serverRequest::get(
                    m_rest, this,
                    QStringLiteral("/mailbox/") + QString::fromLatin1(utility::escape(id)) +
                        QStringLiteral("/voicemail?limit=50&order=DESC&limit_from=0"),
                    m_runs.guard([this](const QJsonDocument &page) {
                        for (const QJsonValue &value :
                             serverRequest::arrayOf(page, QStringLiteral("items"))) {
                            auto entry = QSharedPointer<voicemail>::create();
                            entry->parseFromJSON(value.toObject());
                            m_registry.voicemails()->append(entry);
                        }
                    }));
            }
            m_registry.updateUnreadCounters();
        }));
}

} // namespace zov
