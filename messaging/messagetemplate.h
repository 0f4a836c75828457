#pragma once

#include "listitem.h"

namespace zov {

// A named message text the user keeps on the service and puts into an SMS.
class messageTemplate : public listItem
{
    Q_OBJECT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY dataChanged)
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY dataChanged)
    Q_PROPERTY(QString type READ type WRITE setType NOTIFY dataChanged)

public:
    messageTemplate() = default;

    QString name() const { return m_server.name; }
    QString text() const { return m_server.text; }
    // The kind of message it is for: "sms" from the templates dialog, "all" by default.
    QString type() const { return m_server.type; }
    void setName(const QString &value);
    void setText(const QString &value);
    void setType(const QString &value);

    QString displayText() const override { return m_server.name; }
    // Reads "id", "name", "text" and "type" when present.
    bool parseFromJSON(const QJsonObject &json) override;
    bool update(const QSharedPointer<zov::listItem> &other) override;

private:
    struct serverFields
    {
        QString name;
        QString text;
        QString type;
    } m_server;
};

} // namespace zov
