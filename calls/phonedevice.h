#pragma once

#include "listitem.h"

namespace zov {

// One phone device (exchange account) of the user; its id is what automations store.
class phoneDevice : public listItem
{
    Q_OBJECT
    Q_PROPERTY(QString label READ label NOTIFY dataChanged)

public:
    phoneDevice() = default;

    QString label() const { return m_label; }
    QString displayText() const override { return m_label; }

    // Reads "id" and "label" when present.
    bool parseFromJSON(const QJsonObject &json) override;
    bool update(const QSharedPointer<zov::listItem> &other) override;

private:
    QString m_label;
};

} // namespace zov
