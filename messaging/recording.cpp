/*
 * A call recording as a list item. parseFromJSON fills the service fields, links a contact from
 * the contacts model and derives the section name. The name getters choose between the contact's
 * name, the service's name and the caller id. download fetches the WAV through the client in
 * m_links and writes it with QSaveFile; without a client it does nothing.
 */
#include "recording.h"

#include "contact.h"
#include "contactsmodel.h"
#include "logger.h"
#include "logmodulename.h"
#include "serverrequest.h"
#include "utility.h"

#include <QSaveFile>

namespace zov {

recording::recording(const mailboxLinks &links)
    : m_links(links)
{}

recording::~recording() = default;

QString recording::remoteName() const
{
    if (m_contact && !m_contact->fullName().isEmpty())
        return m_contact->fullName();
    // With no name from the service, the caller id stands in its place.
    if (m_fields.rawRemoteName.isEmpty())
        return m_fields.remoteCallerId;
    // A name the service marks as missing is shown as the number.
    if (m_fields.rawRemoteName.compare(u"Missing", Qt::CaseInsensitive) == 0)
        return m_fields.remoteCallerId;
    return m_fields.rawRemoteName;
}

bool recording::containsRemoteName() const
{
    return namesCaller(m_contact.data(), m_fields.rawRemoteName);
}

QString recording::remoteNameOrNumber() const
{
    // For example, with no contact and the raw name "missing", containsRemoteName is false and the
    // caller id is returned.
    return containsRemoteName() ? remoteName() : m_fields.remoteCallerId;
}

zov::contact *recording::qmlContact() const
{
    // A raw pointer for QML; m_contact keeps holding the contact.
    return m_contact.data();
}

void recording::setDownloading(bool downloading)
{
    // assign reports a change only when the value differs, so setting the same value emits
    // nothing.
    if (assign(m_downloading, downloading))
        emit dataChanged();
}

QString recording::cacheFile() const
{
    // An id of "17" gives "recording_17.wav" in the cache folder.
    return cacheFileFor(QStringLiteral("recording_"), id());
}

bool recording::parseFromJSON(const QJsonObject &json)
{
    readId(json);
    readString(json, u"pbx_cdr_id", m_fields.cdrId);
    readDateTime(json, u"added", m_fields.added);
    readString(json, u"direction", m_fields.direction);
    // When "duration" is absent, the earlier value stays, which is 0 on a new item.
    if (json.contains(u"duration"))
        m_fields.duration = utility::parseInt(json.value(u"duration"), -1);
    readString(json, u"remote_pbx_user_id", m_fields.remotePbxUserId);
    readString(json, u"remote_pbx_contact_id", m_fields.remotePbxContactId);
    readString(json, u"remote_name", m_fields.rawRemoteName);
    readString(json, u"remote_callerid", m_fields.remoteCallerId);
    // The user id wins over the contact id, and each gets its own suffix: a user id "12" is looked
    // up as "12_user". When both are empty, the earlier contact stays.
    if (!m_fields.remotePbxUserId.isEmpty())
        m_contact = contactsModel::findContactById(m_fields.remotePbxUserId + QStringLiteral("_user"));
    else if (!m_fields.remotePbxContactId.isEmpty())
        m_contact =
            contactsModel::findContactById(m_fields.remotePbxContactId + QStringLiteral("_contact"));
    if (m_fields.added.isValid())
        m_sectionName = m_fields.added.toLocalTime().toString(QStringLiteral("ddd MMMM d yyyy"));
    emit dataChanged();
    return true;
}

bool recording::update(const QSharedPointer<zov::listItem> &)
{
    // The other item is ignored; nothing is copied from it.
    emit dataChanged();
    return true;
}

void recording::download(bool autoplay, const QUrl &fileName)
{
    // With no client, no request is sent and the downloading flag is left as it is.
    if (!m_links.rest)
        return;
    // An empty QUrl gives an empty path, which selects the cache file below.
    const QString chosen = fileName.toLocalFile();
    serverRequest::send(
        *m_links.rest, this, QNetworkAccessManager::GetOperation,
        QStringLiteral("/recording/stored/") + QString::fromLatin1(utility::escape(id())) +
            QStringLiteral("/wav"),
        {}, [this, autoplay, chosen](const sessionAnswer &answer) {
            // Cleared on every answer, whether it succeeded or failed.
            setDownloading(false);
            if (answer.failed())
                return; // the REST client has logged it
            const QString target = chosen.isEmpty() ? cacheFile() : chosen;
            // The target is replaced only on commit, so a failed write leaves any earlier file
            // whole.
            QSaveFile file(target);
            if (!file.open(QIODevice::WriteOnly) || file.write(answer.body) != answer.body.size() ||
                !file.commit()) {
                logger::instance()->error(
                    moduleName(this),
                    QStringLiteral("downloading recording failed. Couldn't open file in write mode"),
                    QStringLiteral("fileName: ") + target);
                return;
            }
            logger::instance()->info(moduleName(this), QStringLiteral("downloading recording finished"),
                                     QStringLiteral("fileName: ") + target);
            // Carries the path that was actually written: the chosen file, or the cache file.
            emit downloadFinished(autoplay, target);
        });
}

void recording::download(bool autoplay)
{
    download(autoplay, QUrl());
}

} // namespace zov
