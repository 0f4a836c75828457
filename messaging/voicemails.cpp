#include "voicemails.h"

#include "application.h"
#include "registry/models.h"
#include "registry/serverrequest.h"
#include "utility.h"
#include "voicemail.h"

#include <QJsonArray>

namespace zov {

voicemails::voicemails(QObject *parent)
    : QObject(parent)
{}

void voicemails::init()
{
    models *registry = application::instance()->models();
    registry->voicemails()->clear();
    serverRequest::get(
        this, QStringLiteral("/user/mailbox"), [this, registry](const QJsonDocument &reply) {
            for (const QJsonValue &mailbox : serverRequest::arrayOf(reply)) {
                const QString id = utility::parseString(mailbox.toObject().value(u"id"));
                serverRequest::get(
                    this,
                    QStringLiteral("/mailbox/") + id +
                        QStringLiteral("/voicemail?limit=50&order=DESC&limit_from=0"),
                    [registry](const QJsonDocument &page) {
                        for (const QJsonValue &value :
                             serverRequest::arrayOf(page, QStringLiteral("items"))) {
                            auto entry = QSharedPointer<voicemail>::create();
                            entry->parseFromJSON(value.toObject());
                            registry->voicemails()->append(entry);
                        }
                    });
            }
            registry->updateUnreadCounters();
        });
}

} // namespace zov
