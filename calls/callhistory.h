#pragma once

#include "contact.h"
#include "list.h"
#include "listitem.h"

#include <QDateTime>
#include <QSharedPointer>

namespace zov {

struct callEnvironment;

/*
 * One row of a call history: the service's record of one finished call, with the company user
 * or contact on the other end linked when the program knows them. A row of the user's own
 * history (`ownCallHistory`) links the remote party; a row listed under a live call links the
 * company user on the own side. A row fetches its call's path on request and runs an automation
 * with the remote party's number and name. Rows are replaced, never merged.
 */
class callHistory : public listItem
{
    Q_OBJECT
    Q_PROPERTY(int billsec READ billsec CONSTANT)
    Q_PROPERTY(QString callGuid READ callGuid CONSTANT)
    Q_PROPERTY(QDateTime callDate READ callDate CONSTANT)
    Q_PROPERTY(QString direction READ direction CONSTANT)
    Q_PROPERTY(QString disposition READ disposition CONSTANT)
    Q_PROPERTY(QString srcNumber READ srcNumber CONSTANT)
    Q_PROPERTY(QString orgSrcNumber READ orgSrcNumber CONSTANT)
    Q_PROPERTY(QString dstNumber READ dstNumber CONSTANT)
    Q_PROPERTY(QString sectionName READ sectionName CONSTANT)
    Q_PROPERTY(zov::list *callTravel READ callTravel CONSTANT)
    Q_PROPERTY(zov::contact *contact READ qmlContact CONSTANT)
    Q_PROPERTY(bool expanded READ expanded WRITE setExpanded NOTIFY dataChanged)
    Q_PROPERTY(QString remoteName READ remoteName CONSTANT)
    Q_PROPERTY(bool haveRemoteName READ haveRemoteName CONSTANT)
    Q_PROPERTY(QString transcriptionId READ transcriptionId NOTIFY dataChanged)
    Q_PROPERTY(QString transcriptionStatus READ transcriptionStatus CONSTANT)
    Q_PROPERTY(QString remoteNumber READ remoteNumber CONSTANT)

public:
    // `environment` (may be null) is what the row reaches for its path and automations.
    explicit callHistory(bool ownCallHistory, const callEnvironment *environment = nullptr);

    bool ownCallHistory() const { return m_ownCallHistory; }
    // A record without "billsec" counts as no talk time.
    int billsec() const { return m_billsec; }
    QString callGuid() const { return m_callGuid; }
    QDateTime callDate() const { return m_callDate; }
    QString direction() const { return m_direction; }
    QString disposition() const { return m_disposition; }
    QString srcNumber() const { return m_srcNumber; }
    QString orgSrcNumber() const { return m_orgSrcNumber; }
    QString dstNumber() const { return m_dstNumber; }
    QString sectionName() const { return m_sectionName; }
    zov::list *callTravel() { return &m_callTravel; }
    QSharedPointer<zov::contact> contact() const { return m_contact; }
    zov::contact *qmlContact() const { return m_contact.data(); }
    bool expanded() const { return m_expanded; }
    void setExpanded(bool value);
    QString remoteName() const { return m_remoteName; }
    bool haveRemoteName() const { return !m_remoteName.isEmpty(); }
    QString transcriptionId() const { return m_transcriptionId; }
    QString transcriptionStatus() const { return m_transcriptionStatus; }
    QString remoteNumber() const { return m_remoteNumber; }
    QString dstPbxUserId() const { return m_dstPbxUserId; }
    QString srcPbxUserId() const { return m_srcPbxUserId; }

    // The linked contact's name and surname; empty without a contact.
    QString getFullContactName() const;
    // The notification's line: the contact's name, " - " and the remote number; or the number.
    QString contactNameAndNumber() const;
    // Both ends are company users.
    bool isInternal() const;
    // A call the user did not take: cancelled, abandoned or busy, and not placed by the user.
    bool isMissed() const;

    // The first row of `rows` with exactly that transcript id, or null.
    static QSharedPointer<callHistory> findByTranscriptionId(const zov::list *rows,
                                                             const QString &id);

    bool parseFromJSON(const QJsonObject &json) override;
    // Rows keep their own data; the owner rebuilds its list.
    bool update(const QSharedPointer<zov::listItem> &) override;

public slots:
    QString displayName(bool own) const;
    void triggerAutomation(const QString &automationId);
    // Asks for the call's path (incoming rows, with the call-travel permission).
    void requestCallTravel();
    // The transcript is gone: the row offers no summary any more.
    void clearTranscriptionId();

private:
    const callEnvironment *m_environment = nullptr;
    const bool m_ownCallHistory;
    int m_billsec = 0;
    QString m_callGuid;
    QDateTime m_callDate;
    QString m_direction;
    QString m_disposition;
    QString m_srcNumber;
    QString m_orgSrcNumber;
    QString m_dstNumber;
    QString m_sectionName;
    bool m_expanded = false;
    QString m_remoteName;
    QString m_remoteNumber;
    QString m_transcriptionId;
    QString m_transcriptionStatus;
    QString m_dstPbxUserId;
    QString m_srcPbxUserId;
    zov::list m_callTravel;
    QSharedPointer<zov::contact> m_contact;
};

} // namespace zov
