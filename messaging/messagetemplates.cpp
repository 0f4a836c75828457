/*
 * Keeps the registry's template list in step with the service at "/user/messagetemplate". init
 * replaces the whole list, and m_runs drops the reply of an older run. create, update and remove
 * change the list only after the service accepts, through store or the list's remove. The outcome
 * is told through saved, saveFailed or removeFailed, so the form can decide what to keep.
 */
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
    // Null when no item has the id or when the item is not a template; either way the text is
    // empty.
    const auto found = m_registry.messageTemplates()->find(id).objectCast<messageTemplate>();
    return found ? found->text() : QString();
}

QString messageTemplates::getTemplateTextByIndex(int index) const
{
    // The row follows the list's own order, and an item that is not a template gives empty text.
    const auto found = m_registry.messageTemplates()->at(index).objectCast<messageTemplate>();
    return found ? found->text() : QString();
}

void messageTemplates::init()
{
    // Starting a new run before the request means an answer to any earlier init is dropped.
    m_runs.next();
    serverRequest::get(m_rest, this, templatesPath,
                       m_runs.guard([this](const QJsonDocument &reply) {
                           // A reply that is not an array empties the list.
                           QList<QSharedPointer<listItem>> loaded;
                           for (const QJsonValue &value : reply.array()) {
                               auto item = QSharedPointer<messageTemplate>::create();
                               // The parse result is not checked; parseFromJSON returns true in
                               // every case.
                               item->parseFromJSON(value.toObject());
                               loaded.append(item);
                           }
                           m_registry.messageTemplates()->update(loaded);
                       }));
}

void messageTemplates::store(const QString &id, const QString &name, const QString &text,
                             const QString &type)
{
    // Used after a create or an update succeeds. An update of an id the list does not hold appends
    // that template.
    auto kept = m_registry.messageTemplates()->find(id).objectCast<messageTemplate>();
    if (!kept) {
        kept = QSharedPointer<messageTemplate>::create();
        // The id is set before the append, so a later find by that id locates the template.
        kept->setId(id);
        m_registry.messageTemplates()->append(kept);
    }
    // Each setter emits dataChanged only when its value actually changes.
    kept->setName(name);
    kept->setText(text);
    kept->setType(type);
}

void messageTemplates::create(const QString &name, const QString &text, const QString &type)
{
    serverRequest::send(m_rest, this, QNetworkAccessManager::PostOperation, templatesPath,
                        templateForm(name, text, type),
                        serverRequest::answerHandler([this, name, text,
                                                      type](const sessionAnswer &answer) {
                            // A refused create leaves the list untouched.
                            if (answer.failed()) {
                                emit saveFailed();
                                return;
                            }
                            // For example, the body {"id":"42"} yields "42", and template 42 is
                            // then set or appended.
                            const QString id = utility::parseString(
                                QJsonDocument::fromJson(answer.body).object().value(u"id"));
                            // Without an id (missing, null, empty) no update could reach it:
                            // the list is loaded again and shows what the service stored.
                            if (id.isEmpty())
                                init();
                            else
                                // A load that already brought the new template keeps one copy.
                                store(id, name, text, type);
                            // Sent in both branches, so in the reload case it comes before the
                            // reloaded list arrives.
                            emit saved();
                        }));
}

void messageTemplates::create(const QString &name, const QString &text)
{
    // Without a type, a template is made for "all" kinds of message.
    create(name, text, QStringLiteral("all"));
}

void messageTemplates::update(const QString &id, const QString &name, const QString &text,
                              const QString &type)
{
    serverRequest::send(m_rest, this, QNetworkAccessManager::CustomOperation, templatePath(id),
                        templateForm(name, text, type),
                        serverRequest::answerHandler([this, id, name, text,
                                                      type](const sessionAnswer &answer) {
                            if (answer.failed()) {
                                emit saveFailed();
                                return;
                            }
                            // Stores the sent values as the service's copy; an id the list does
                            // not hold is appended.
                            store(id, name, text, type);
                            emit saved();
                        }));
}

void messageTemplates::update(const QString &id, const QString &name, const QString &text)
{
    update(id, name, text, QStringLiteral("all"));
}

void messageTemplates::remove(const QString &id)
{
    serverRequest::send(m_rest, this, QNetworkAccessManager::DeleteOperation, templatePath(id), {},
                        serverRequest::answerHandler([this, id](const sessionAnswer &answer) {
                            if (!answer.failed()) {
                                // Unlike removeRow, the template leaves the list only after the
                                // service confirms the delete.
                                m_registry.messageTemplates()->remove(id);
                                return;
                            }
                            const auto kept = m_registry.messageTemplates()
                                                  ->find(id)
                                                  .objectCast<messageTemplate>();
                            // The name comes from the list and is empty when the template is no
                            // longer listed.
                            emit removeFailed(kept ? kept->name() : QString());
                        }));
}

} // namespace zov
