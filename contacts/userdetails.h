#pragma once

#include "generation.h"

#include <QByteArray>
#include <QJsonArray>
#include <QObject>
#include <QString>
#include <optional>

namespace zov {

class avatar;
class contact;
class field;
class models;
class restAPIManager;

/*
 * What the user-details screen changes on the service: the fields (numbers, e-mail addresses,
 * custom values, tags) and the name of the selected user or address-book contact, the own
 * user's avatars (list, upload, choose, remove), and the removal of address-book contacts.
 *
 * Field and name changes are sent and come back through the event feed, which the contacts
 * manager applies; only the avatar list is reloaded here. A contact leaves the lists once the
 * service has removed it; a refused removal is announced and changes nothing.
 */
class userDetails : public QObject
{
    Q_OBJECT

public:
    // The largest avatar picture taken: 15 MiB.
    static constexpr qint64 maxAvatarSize = 15728640;

    userDetails(restAPIManager &rest, models &registry, QObject *parent = nullptr);

    // The multipart body of an avatar upload and its boundary; nothing when the file cannot
    // be read or is too large (logged).
    struct avatarForm
    {
        QByteArray body;
        QByteArray boundary;
    };
    std::optional<avatarForm> avatarUpload(const QString &filePath) const;

public slots:
    // Loads the own user's avatars; each run of the session start chain calls it.
    void init();
    // Drops the answers of the run under way: the session has ended.
    void stop() { m_runs.next(); }

    void qmlCreateField(zov::contact *contact, const QString &type, const QString &value);
    void qmlRemoveField(zov::contact *contact, zov::field *field);
    // A user's name, surname and note; an address-book contact has a name only.
    void qmlPatchContact(zov::contact *contact, const QString &name, const QString &surname,
                         const QString &note);
    void qmlPatchAvatar(zov::avatar *avatar, bool active);
    // `fileName`: a file URL as the file dialog gives it.
    void qmlUploadAvatar(const QString &fileName);
    void qmlRemoveCurrentAvatar();
    void qmlRemoveContact(zov::contact *contact);

signals:
    // The service refused to remove the contact, or could not be reached; it stays listed.
    void removeContactFailed(const QString &name);

private:
    void browseAvatars();
    void patchAvatar(const QString &avatarId, bool active);
    static void parseAvatars(const QJsonArray &avatars);
    // "/user/<id>" for a user, "/contact/<id>" for an address-book contact.
    static QString ownerPath(const contact &owner);

    restAPIManager &m_rest;
    models &m_registry;
    // Each init starts a new run; the answers of an older run are dropped.
    generation m_runs;
};

} // namespace zov
