#pragma once

#include "list.h"

namespace zov {

// An omni-channel group of the service: the contact channels that a queue serves, here only the
// groups with a web-chat channel. Sessions show its name as their channel name.
class omnigroup : public listItem
{
    Q_OBJECT

public:
    omnigroup() = default;

    QString name() const { return m_name; }
    void setName(const QString &value) { m_name = value; }
    QString webchatChannelId() const { return m_webchatChannelId; }
    bool hasWebchat() const { return m_hasWebchat; }

    // "id", "name" and "channels"."webchatt" (true, or an object with its "id").
    bool parseFromJSON(const QJsonObject &json) override;
    bool update(const QSharedPointer<zov::listItem> &other) override;

private:
    QString m_name;
    QString m_webchatChannelId;
    bool m_hasWebchat = false;
};

} // namespace zov
