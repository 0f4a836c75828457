/*
 * Sends the changes of the user-details screen to the service and keeps the own user's avatar list
 * in step with it. Every id that goes into a path passes through seg(), and owner paths come from
 * ownerPath(). The avatar list is read under the current run of m_runs, so init() and stop() make
 * answers to earlier reads be dropped. An upload builds its multipart body with avatarUpload(),
 * then makes the new picture current and reads the list again. A contact is taken out of the
 * registry only after the service's answer has been checked.
 */
#include "userdetails.h"

#include "avatar.h"
#include "contact.h"
#include "contactsenvironment.h"
#include "contactsmodel.h"
#include "field.h"
#include "logger.h"
#include "logmodulename.h"
#include "models.h"
#include "serverrequest.h"
#include "sessionrequests.h"
#include "utility.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonObject>

namespace zov {

namespace {
QString seg(const QString &id)
{
    return contactsEnvironment::segment(id);
}

QByteArray imageType(const QString &path)
{
    // The ending is compared as written: ".JPG" goes as image/png, as the service expects.
    if (path.endsWith(QLatin1String(".jpg")) || path.endsWith(QLatin1String(".jpeg")))
        return "image/jpeg";
    if (path.endsWith(QLatin1String(".gif")))
        return "image/gif";
    return "image/png";
}
} // namespace

userDetails::userDetails(restAPIManager &rest, models &registry, QObject *parent)
    : QObject(parent)
    , m_rest(rest)
    , m_registry(registry)
{}

void userDetails::init()
{
    // The run is moved on before the read starts, so an answer still pending from an earlier run
    // cannot clear or fill the list after this one.
    m_runs.next();
    browseAvatars();
}

QString userDetails::ownerPath(const contact &owner)
{
    return (owner.isUser() ? QStringLiteral("/user/") : QStringLiteral("/contact/")) +
           seg(owner.baseId());
}

void userDetails::qmlCreateField(zov::contact *contact, const QString &type, const QString &value)
{
    if (!contact)
        return;
    // The body is form-encoded, with the value and type escaped. No handler is given here, so
    // nothing local changes when the request is sent.
    serverRequest::send(m_rest, this, QNetworkAccessManager::PostOperation,
                        ownerPath(*contact) + QStringLiteral("/field"),
                        "field=" + utility::escape(value) + "&type=" + utility::escape(type));
}

void userDetails::qmlRemoveField(zov::contact *contact, zov::field *field)
{
    if (!contact || !field)
        return;
    serverRequest::send(m_rest, this, QNetworkAccessManager::DeleteOperation,
                        ownerPath(*contact) + QStringLiteral("/field/") + seg(field->id()));
}

void userDetails::qmlPatchContact(zov::contact *contact, const QString &name,
                                  const QString &surname, const QString &note)
{
    if (!contact)
        return;
    QByteArray body = "name=" + utility::escape(name);
    // Surname and note go only to a user. For an address-book contact the body is just "name=…",
    // and the surname and note arguments are ignored.
    if (contact->isUser())
        body += "&surname=" + utility::escape(surname) + "&note_text=" + utility::escape(note);
    serverRequest::send(m_rest, this, QNetworkAccessManager::CustomOperation, ownerPath(*contact),
                        body);
}

void userDetails::patchAvatar(const QString &avatarId, bool active)
{
    serverRequest::send(m_rest, this, QNetworkAccessManager::CustomOperation,
                        QStringLiteral("/user/avatar/") + seg(avatarId),
                        active ? QByteArray("active=1") : QByteArray("active=0"));
}

void userDetails::qmlPatchAvatar(zov::avatar *avatar, bool active)
{
    if (avatar)
        patchAvatar(avatar->id(), active);
}

void userDetails::browseAvatars()
{
    const QSharedPointer<contact> own = m_registry.ownUser();
    if (!own)
        return;
    serverRequest::get(m_rest, this,
                       QStringLiteral("/user/") + seg(own->baseId()) + QStringLiteral("/avatar"),
                       m_runs.guard([this](const QJsonDocument &reply) {
                           if (const QSharedPointer<contact> own = m_registry.ownUser())
                               own->avatars()->clear();
                           parseAvatars(serverRequest::arrayOf(reply));
                       }));
}

void userDetails::parseAvatars(const QJsonArray &avatars)
{
    for (const QJsonValue &value : avatars) {
        auto entry = QSharedPointer<avatar>::create();
        entry->parseFromJSON(value.toObject());
        const QSharedPointer<contact> owner = contactsModel::findContactById(entry->userId());
        // An avatar whose userId matches no known contact is skipped. A known id is updated in
        // place and a new one is appended, so the same id returned twice ends up as one entry.
        if (!owner)
            continue;
        if (const auto known = owner->avatars()->find(entry->id()))
            known->update(entry);
        else
            owner->avatars()->append(entry);
    }
}

std::optional<userDetails::avatarForm> userDetails::avatarUpload(const QString &filePath) const
{
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // The size is checked before reading. A file of exactly 15728640 bytes is accepted, while one
    // byte more is logged and refused.
    if (file.size() > maxAvatarSize) {
        logger::instance()->error(moduleName(this),
                                  QStringLiteral("Too large image, max 15MBytes allowed"), {});
        return std::nullopt;
    }
    const QByteArray content = file.readAll();
    const QByteArray boundary = serverRequest::multipartBoundary(content);
    QByteArray body;
    // The extra 256 bytes leave room for the boundary lines and the part headers around the
    // content.
    body.reserve(content.size() + 256);
    // The layout is the opening boundary, the disposition and type headers, a blank line, the raw
    // bytes, and the closing boundary with trailing "--".
    body += "--" + boundary + "\r\n";
    body += "Content-Disposition: form-data; name=\"avatar\"; filename=\"" +
            utility::escape(QFileInfo(filePath).fileName()) + "\"\r\n";
    body += "Content-Type: " + imageType(filePath) + "\r\n\r\n";
    body += content;
    body += "\r\n--" + boundary + "--\r\n";
    return avatarForm{body, boundary};
}

void userDetails::qmlUploadAvatar(const QString &fileName)
{
    const std::optional<avatarForm> upload = avatarUpload(utility::qmlUrlToFilePath(fileName));
    if (!upload)
        return;
    serverRequest::postMultipart(
        m_rest, this, QStringLiteral("/user/avatar"), upload->body, upload->boundary,
        [this](const QJsonDocument &reply) {
            const QJsonObject added = reply.object().value(u"avatar").toObject();
            // An answer without an avatar id ends the upload here: nothing is made current and the
            // list is not read again.
            if (!added.contains(u"id"))
                return;
            // The new picture becomes the current one, and the list is read again.
            patchAvatar(utility::parseString(added.value(u"id")), true);
            browseAvatars();
        });
}

void userDetails::qmlRemoveCurrentAvatar()
{
    const QSharedPointer<contact> own = m_registry.ownUser();
    if (!own || own->avatarId().isEmpty())
        return;
    // The id is copied into the handler, because the own user's current avatar may change before
    // the answer arrives.
    const QString avatarId = own->avatarId();
    serverRequest::send(m_rest, this, QNetworkAccessManager::DeleteOperation,
                        QStringLiteral("/user/") + seg(own->baseId()) +
                            QStringLiteral("/avatar/") + seg(avatarId),
                        {}, serverRequest::replyHandler([this, avatarId](const QJsonDocument &) {
                            const QSharedPointer<contact> own = m_registry.ownUser();
                            if (!own)
                                return;
                            zov::list *avatars = own->avatars();
                            // The removed avatar is dropped locally. If any avatar remains, the
                            // first in the list is made the current one; with none left, nothing
                            // more is sent.
                            avatars->remove(avatarId);
                            if (avatars->count() > 0)
                                patchAvatar(avatars->at(0)->id(), true);
                        }));
}

void userDetails::qmlRemoveContact(zov::contact *contact)
{
    if (!contact)
        return;
    if (!contact->isContact()) {
        // Only address-book contacts are removed here; under /contact/ a user's id would name
        // another contact.
        logger::instance()->warning(moduleName(this),
                                    QStringLiteral("only address-book contacts can be removed"),
                                    contact->id());
        return;
    }
    // The answer handler keeps copies of the id and name rather than the pointer, and the name is
    // what removeContactFailed reports.
    const QString id = contact->id();
    const QString name = contact->fullName();
    serverRequest::send(m_rest, this, QNetworkAccessManager::DeleteOperation,
                        QStringLiteral("/contact/") + seg(contact->baseId()), {},
                        serverRequest::answerHandler([this, id, name](const sessionAnswer &answer) {
                            if (answer.failed()) {
                                emit removeContactFailed(name);
                                return;
                            }
                            // The removal is by full id, while the request path used the base id.
                            // If the removed contact was the selected one, the selection is
                            // cleared so the screen does not keep showing it.
                            m_registry.contactsModel()->removeContact(id);
                            if (m_registry.selectedContact() &&
                                m_registry.selectedContact()->id() == id)
                                m_registry.setSelectedContact({});
                        }));
}

} // namespace zov
