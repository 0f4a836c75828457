#pragma once

#include "list.h"

#include <QDateTime>

namespace zov {

// One chat room of the user: a conversation with colleagues or with the AI assistant (a bot).
class chat : public listItem
{
    Q_OBJECT
    Q_PROPERTY(QString name READ name NOTIFY dataChanged)
    Q_PROPERTY(QString folder READ folder NOTIFY dataChanged)
    Q_PROPERTY(bool isBot READ isBot NOTIFY dataChanged)
    Q_PROPERTY(zov::list *messages READ messages CONSTANT)
    Q_PROPERTY(QDateTime lastMessageCreated READ lastMessageCreated NOTIFY dataChanged)

public:
    chat() = default;

    QString name() const { return m_name; }
    QString folder() const { return m_folder; }
    bool isBot() const { return m_isBot; }
    zov::list *messages() { return &m_messages; }
    QDateTime lastMessageCreated() const { return m_lastMessageCreated; }
    QString displayText() const override { return m_name; }

    // Reads "id", "name", "folder", "bot" and "last_message_created" when present.
    bool parseFromJSON(const QJsonObject &json) override;
    bool update(const QSharedPointer<zov::listItem> &other) override;

private:
    QString m_name;
    QString m_folder;
    bool m_isBot = false;
    zov::list m_messages;
    QDateTime m_lastMessageCreated;
};

} // namespace zov
