#include "messagetemplates.h"

#include "messagetemplate.h"
#include "models.h"
#include "serverrequest.h"
#include "utility.h"

#include <QJsonArray>

namespace zov {

namespace {
const QString templatesPath = QStringLiteral("/user/messagetemplate");

// The type is a word of the client's own, but it still goes out escaped like the other fields,
// so that no value can add a field to the form.
QByteArray templateForm(const QString &name, const QString &text, const QString &type)
{
    return serverRequest::form({{QLatin1String("type"), type},
                                {QLatin1String("name"), name},
                                {QLatin1String("text"), text}});
}

QString templatePath(const QString &id)
{
    // An id with a '/' or '?' stays one path segment.
    return templatesPath + QLatin1Char('/') + QString::fromLatin1(utility::escape(id));
}
} // namespace

messageTemplates::messageTemplates(restAPIManager &rest, models &registry, QObject *parent)
    : QObject(parent)
    , m_rest(rest)
    , m_registry(registry)
{}

QString messageTemplates::getTemplateTextById(const QString &id) const
{
    const auto found = m_registry.messageTemplates()->find(id).objectCast<messageTemplate>();
    return found ? found->text() : QString();
}

QString messageTemplates::getTemplateTextByIndex(int index) const
{
    const auto found = m_registry.messageTemplates()->at(index).objectCast<messageTemplate>();
    return found ? found->text() : QString();
}

void messageTemplates::init()
{
    m_runs.next();
    serverRequest::get(m_rest, this, templatesPath,
                       m_runs.guard([this](const QJsonDocument &reply) {
                           // A reply that is not an array empties the list.
                           QList<QSharedPointer<listItem>> loaded;
                           for (const QJsonValue &value : reply.array()) {
                               auto item = QSharedPointer<messageTemplate>::create();
                               item->parseFromJSON(value.toObject());
                               loaded.append(item);
                           }
                           m_registry.messageTemplates()->update(loaded);
                       }));
}

void messageTemplates::store(const QString &id, const QString &name, const QString &text,
                             const QString &type)
{
    auto kept = m_registry.messageTemplates()->find(id).objectCast<messageTemplate>();
    if (!kept) {
        kept = QSharedPointer<messageTemplate>::create();
        kept->setId(id);
        m_registry.messageTemplates()->append(kept);
    }
    kept->setName(name);
    kept->setText(text);
    kept->setType(type);
}

void messageTemplates::create(const QString &name, const QString &text, const QString &type)
{
    serverRequest::send(m_rest, this, QNetworkAccessManager::PostOperation, templatesPath,
                        templateForm(name, text, type),
                        [this, name, text, type](const QJsonDocument &reply) {
                            const QString id = utility::parseString(reply.object().value(u"id"));
                            // Without an id (missing, null, empty) no update could reach it:
                            // the next load shows it.
                            if (id.isEmpty())
                                return;
                            // A load that already brought the new template keeps one copy.
                            store(id, name, text, type);
                        });
}

void messageTemplates::create(const QString &name, const QString &text)
{
    create(name, text, QStringLiteral("all"));
}

void messageTemplates::update(const QString &id, const QString &name, const QString &text,
                              const QString &type)
{
    serverRequest::send(m_rest, this, QNetworkAccessManager::CustomOperation, templatePath(id),
                        templateForm(name, text, type),
                        [this, id, name, text, type](const QJsonDocument &) {
                            store(id, name, text, type);
                        });
}

void messageTemplates::update(const QString &id, const QString &name, const QString &text)
{
    update(id, name, text, QStringLiteral("all"));
}

void messageTemplates::remove(const QString &id)
{
    serverRequest::send(m_rest, this, QNetworkAccessManager::DeleteOperation, templatePath(id), {},
                        [this, id](const QJsonDocument &) {
                            m_registry.messageTemplates()->remove(id);
                        });
}

} // namespace zov
