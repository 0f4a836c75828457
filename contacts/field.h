#pragma once

#include "listitem.h"

namespace zov {

// One entry of a person's extra data: a number ("work", "mobile", "number", "home"), an e-mail
// address ("email"), a search tag ("tag") or a custom value ("custom"), with a label. The type is
// kept as the service sends it.
class field : public listItem
{
    Q_OBJECT
    Q_PROPERTY(QString value READ value WRITE setValue NOTIFY dataChanged)
    Q_PROPERTY(QString type READ type WRITE setType NOTIFY dataChanged)
    Q_PROPERTY(QString label READ label WRITE setLabel NOTIFY dataChanged)

public:
    field() = default;

    QString value() const { return m_value; }
    void setValue(const QString &value);
    QString type() const { return m_type; }
    void setType(const QString &type);
    QString label() const { return m_label; }
    void setLabel(const QString &label);
    // The owner's contact id: "<pbx user id>_user" or "<contact id>_contact".
    QString contactId() const { return m_contactId; }

    QString displayText() const override { return m_value; }
    // The value holds the text, in any letter case; an empty text is in every value.
    bool containsText(const QString &text) const
    {
        return m_value.contains(text, Qt::CaseInsensitive);
    }

    // Reads "id", "field", "label", "type" and the owner ("pbx_user_id", else
    // "pbx_contact_id").
    bool parseFromJSON(const QJsonObject &json) override;
    bool update(const QSharedPointer<zov::listItem> &other) override;

private:
    QString m_value;
    QString m_type;
    QString m_label;
    QString m_contactId;
};

} // namespace zov
