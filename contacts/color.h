#pragma once

#include "listitem.h"

namespace zov {

// A named colour of the company's colour catalogue ("/color"), or one made from a hex text.
class color : public listItem
{
    Q_OBJECT
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(QString hex READ hex CONSTANT)

public:
    color() = default;
    color(const QString &name, const QString &hex);

    QString name() const { return m_name; }
    QString hex() const { return m_hex; }

    // A new colour named "custom" with that hex text and no id.
    static QSharedPointer<color> createColor(const QString &hex);
    // The colour of a schedule without one: "default", "#990000", one object shared by all.
    static QSharedPointer<color> defaultColor();
    // The first catalogue colour with exactly that hex text (case and blanks count); null when
    // none.
    static QSharedPointer<color> findByHex(const QString &hex);

    // Reads "id", "name" and "hex" when present.
    bool parseFromJSON(const QJsonObject &json) override;
    // The catalogue is replaced as a whole: nothing to take over.
    bool update(const QSharedPointer<zov::listItem> &other) override;

private:
    QString m_name;
    QString m_hex;
};

} // namespace zov
