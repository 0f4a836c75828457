#pragma once

#include "listitem.h"

namespace zov {

// One call queue of the company; `loggedIn` tells whether the own user is a member.
class queue : public listItem
{
    Q_OBJECT
    Q_PROPERTY(QString name READ name NOTIFY dataChanged)
    Q_PROPERTY(QString number READ number NOTIFY dataChanged)
    Q_PROPERTY(bool isHidden READ isHidden NOTIFY dataChanged)
    Q_PROPERTY(bool loggedIn READ loggedIn NOTIFY dataChanged)

public:
    queue() = default;

    QString name() const { return m_name; }
    QString number() const { return m_number; }
    bool isHidden() const { return m_isHidden; }
    bool loggedIn() const { return m_loggedIn; }
    void setLoggedIn(bool loggedIn);
    // The queue's name or number contains the text (case-insensitive); an empty text matches.
    bool containsText(const QString &text) const;
    QString displayText() const override { return m_name; }

    // Reads "id", "name", "extension" and "hidden" when present.
    bool parseFromJSON(const QJsonObject &json) override;
    bool update(const QSharedPointer<zov::listItem> &other) override;

private:
    QString m_name;
    QString m_number;
    bool m_isHidden = false;
    bool m_loggedIn = false;
};

} // namespace zov
