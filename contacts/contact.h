#pragma once

#include "listitem.h"

namespace zov {

// A company user ("<id>_user") or an address-book contact ("<id>_contact"): the party behind
// calls, chats and queue entries.
class contact : public listItem
{
    Q_OBJECT
    Q_PROPERTY(QString baseId READ baseId NOTIFY dataChanged)
    Q_PROPERTY(QString name READ name NOTIFY dataChanged)
    Q_PROPERTY(QString surname READ surname NOTIFY dataChanged)
    Q_PROPERTY(QString extension READ extension NOTIFY dataChanged)
    Q_PROPERTY(bool isUser READ isUser NOTIFY dataChanged)

public:
    contact() = default;

    QString baseId() const { return m_baseId; }
    QString name() const { return m_name; }
    QString surname() const { return m_surname; }
    QString extension() const { return m_extension; }
    bool isUser() const { return m_isUser; }
    // Marks the contact as a company user or an address-book entry; the id follows.
    void setIsUser(bool isUser);
    QString displayText() const override;

    Q_INVOKABLE QString firstNumber() const { return m_numbers.value(0); }
    // The name, and the surname after a space when there is one.
    QString fullName() const { return displayText(); }
    // True when the number, without its country code, is the extension or one of the numbers.
    bool containsNumber(const QString &number) const;

    // The own user's caller-id choice as the exchange records it: the outgoing number of the
    // next call, and the one forced for all calls ("0": none).
    QString nextCallCallerId() const { return m_nextCallCallerId; }
    void setNextCallCallerId(const QString &id);
    QString forceCallerId() const { return m_forceCallerId; }
    void setForceCallerId(const QString &id);

    // Reads "id", "first_name", "last_name", "extension" and "numbers" when present.
    bool parseFromJSON(const QJsonObject &json) override;
    bool update(const QSharedPointer<zov::listItem> &other) override;

private:
    void updateId();

    QString m_baseId;
    QString m_name;
    QString m_surname;
    QString m_extension;
    QStringList m_numbers;
    QString m_nextCallCallerId;
    QString m_forceCallerId;
    bool m_isUser = false;
};

} // namespace zov
