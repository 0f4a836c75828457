#pragma once

#include "listitem.h"

namespace zov {

// A field's data without the object around it. A contact keeps its fields this way until a
// screen asks for their list: most contacts are never opened.
struct fieldData
{
    QString id;
    QString value;
    QString type;
    QString label;
    QString contactId;

    // Reads the keys field::parseFromJSON reads. The usual types share one text.
    static fieldData fromJSON(const QJsonObject &json);
};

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
    explicit field(const fieldData &data);

    QString value() const { return m_value; }
    void setValue(const QString &value);
    QString type() const { return m_type; }
    void setType(const QString &type);
    QString label() const { return m_label; }
    void setLabel(const QString &label);
    // The owner's contact id: "<pbx user id>_user" or "<contact id>_contact".
    QString contactId() const { return m_contactId; }
    fieldData data() const { return {id(), m_value, m_type, m_label, m_contactId}; }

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
