#pragma once

#include "listitem.h"

namespace zov {

// A number the user may show as caller id; the entry with id "0" stands for the profile's own.
class outgoingNumber : public listItem
{
    Q_OBJECT
    Q_PROPERTY(QString label READ label NOTIFY dataChanged)

public:
    outgoingNumber() = default;

    QString label() const { return m_label; }
    QString displayText() const override { return m_label; }

    // Reads "id" and "label" when present.
    bool parseFromJSON(const QJsonObject &json) override;
    bool update(const QSharedPointer<zov::listItem> &other) override;

private:
    QString m_label;
};

} // namespace zov
