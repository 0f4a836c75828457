#pragma once

#include "listitem.h"
#include "mailboxlinks.h"

#include <QDateTime>
#include <QSharedPointer>
#include <QUrl>

namespace zov {

class contact;

// One stored recording of a call of the user's, which downloads itself as a WAV file.
class recording : public listItem
{
    Q_OBJECT
    Q_MOC_INCLUDE("contact.h")
    Q_PROPERTY(QDateTime added READ added CONSTANT)
    Q_PROPERTY(int duration READ duration CONSTANT)
    Q_PROPERTY(QString direction READ direction CONSTANT)
    Q_PROPERTY(QString cdrId READ cdrId CONSTANT)
    Q_PROPERTY(QString remoteCallerId READ remoteCallerId CONSTANT)
    Q_PROPERTY(QString remoteName READ remoteName CONSTANT)
    Q_PROPERTY(bool containsRemoteName READ containsRemoteName CONSTANT)
    Q_PROPERTY(zov::contact *contact READ qmlContact CONSTANT)
    Q_PROPERTY(QString sectionName READ sectionName CONSTANT)
    Q_PROPERTY(bool downloading READ downloading WRITE setDownloading NOTIFY dataChanged)

public:
    explicit recording(const mailboxLinks &links = {});
    ~recording() override;

    QDateTime added() const { return m_fields.added; }
    int duration() const { return m_fields.duration; }
    QString direction() const { return m_fields.direction; }
    QString cdrId() const { return m_fields.cdrId; }
    QString remoteCallerId() const { return m_fields.remoteCallerId; }
    // The contact's name, else the service's name unless it is "Missing", else the number.
    QString remoteName() const;
    bool containsRemoteName() const;
    QString remoteNameOrNumber() const;
    QSharedPointer<zov::contact> contact() const { return m_contact; }
    zov::contact *qmlContact() const;
    QString sectionName() const { return m_sectionName; }
    bool downloading() const { return m_downloading; }
    void setDownloading(bool downloading);
    QString cacheFile() const;

    bool parseFromJSON(const QJsonObject &json) override;
    // Takes nothing: only announces a change.
    bool update(const QSharedPointer<zov::listItem> &other) override;

public slots:
    // Downloads the recording into `fileName`, or into the cache file when it is empty, and
    // emits downloadFinished when the file is written.
    void download(bool autoplay, const QUrl &fileName);
    void download(bool autoplay);

signals:
    void downloadFinished(bool autoplay, const QString &fileName);

private:
    mailboxLinks m_links;
    struct serverFields
    {
        QString cdrId;
        QDateTime added;
        QString direction;
        int duration = 0;
        QString remotePbxUserId;
        QString remotePbxContactId;
        QString rawRemoteName;
        QString remoteCallerId;
    } m_fields;
    QSharedPointer<zov::contact> m_contact;
    QString m_sectionName;
    bool m_downloading = false;
};

} // namespace zov
