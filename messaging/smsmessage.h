#pragma once

#include "list.h"
#include "listitem.h"

#include <QDateTime>

namespace zov {

// One receiving number of a sent SMS; its id is the number.
class smsDestination : public listItem
{
    Q_OBJECT
    Q_PROPERTY(QString destination READ destination WRITE setDestination NOTIFY dataChanged)

public:
    smsDestination() = default;

    QString destination() const { return m_destination; }
    void setDestination(const QString &value);

    bool parseFromJSON(const QJsonObject &json) override;
    // Copies nothing: only announces a change.
    bool update(const QSharedPointer<zov::listItem> &other) override;

private:
    QString m_destination;
};

// One SMS sent from the user's account, with its receiving numbers in the order written.
class smsMessage : public listItem
{
    Q_OBJECT
    Q_PROPERTY(QDateTime added READ added WRITE setAdded NOTIFY dataChanged)
    Q_PROPERTY(QDateTime confirmed READ confirmed CONSTANT)
    Q_PROPERTY(QString sender READ sender WRITE setSender NOTIFY dataChanged)
    Q_PROPERTY(QString body READ body WRITE setBody NOTIFY dataChanged)
    Q_PROPERTY(zov::list *destinations READ destinations CONSTANT)

public:
    smsMessage() = default;

    QDateTime added() const { return m_server.added; }
    // When the service confirmed the message; invalid until its confirmation came.
    QDateTime confirmed() const { return m_server.confirmed; }
    QString sender() const { return m_server.sender; }
    QString body() const { return m_server.body; }
    zov::list *destinations() { return &m_destinations; }
    void setAdded(const QDateTime &value);
    void setSender(const QString &value);
    void setBody(const QString &value);

    // Reads "id", "sender", "body", "added", "confirmed" and appends the "destinations".
    bool parseFromJSON(const QJsonObject &json) override;
    // Takes the newer copy's fields, but not its missing dates; the destinations stay as they
    // are.
    bool update(const QSharedPointer<zov::listItem> &other) override;

private:
    struct serverFields
    {
        QDateTime added;
        QDateTime confirmed;
        QString sender;
        QString body;
    } m_server;
    zov::list m_destinations;
};

} // namespace zov
