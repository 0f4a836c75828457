#pragma once

#include "contact.h"
#include "listitem.h"

#include <QSharedPointer>

namespace zov {

// One remote party of a live call: the name and number the service (or the softphone) reports,
// and the company user or address-book contact behind them when the program knows it.
class callContact : public listItem
{
    Q_OBJECT
    Q_PROPERTY(zov::contact *contact READ qmlContact CONSTANT)
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(QString number READ number CONSTANT)

public:
    callContact() = default;

    QSharedPointer<zov::contact> contact() const { return m_contact; }
    zov::contact *qmlContact() const { return m_contact.data(); }
    QString name() const { return m_name; }
    QString number() const { return m_number; }
    void setContact(const QSharedPointer<zov::contact> &contact);
    void setName(const QString &name);
    void setNumber(const QString &number);
    // The linked contact's full name, else the reported name.
    QString fullName() const;

    // One element of a call's "remote" array. The link goes by "pbx_user_id" (before
    // "pbx_contact_id"), else by the number; with neither, an earlier link stays.
    bool parseFromJSON(const QJsonObject &json) override;
    bool update(const QSharedPointer<zov::listItem> &other) override;

private:
    QSharedPointer<zov::contact> m_contact;
    QString m_name;
    QString m_number;
};

} // namespace zov
