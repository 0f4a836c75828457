#pragma once

#include "listitem.h"

#include <QDateTime>

namespace zov {

// One entry of a calendar or of a time-based routing. So far it reads what the opening hours
// show of their entries: the span, the name, and the routing's marks (parent, condition,
// priority, colour, whether it may be edited).
class schedule : public listItem
{
    Q_OBJECT
    Q_PROPERTY(QString name READ name NOTIFY dataChanged)
    Q_PROPERTY(QString displayName READ displayName NOTIFY dataChanged)
    Q_PROPERTY(QDateTime start READ start NOTIFY dataChanged)
    Q_PROPERTY(QDateTime end READ end NOTIFY dataChanged)
    Q_PROPERTY(QString conditionType READ conditionType NOTIFY dataChanged)
    Q_PROPERTY(QString parentId READ parentId NOTIFY dataChanged)
    Q_PROPERTY(int priority READ priority NOTIFY dataChanged)
    Q_PROPERTY(bool editable READ editable NOTIFY editableChanged)

public:
    schedule() = default;

    QString name() const { return m_name; }
    // The name, or the translated "Closed" for an entry named so in any case.
    QString displayName() const;
    QDateTime start() const { return m_start; }
    QDateTime end() const { return m_end; }
    QString conditionType() const { return m_conditionType; }
    QString parentId() const { return m_parentId; }
    int priority() const { return m_priority; }
    bool editable() const { return m_editable; }
    QString colorHex() const { return m_colorHex; }

    // The marks of a time-based routing's entry.
    void setConditionType(const QString &value) { m_conditionType = value; }
    void setPriority(int value) { m_priority = value; }
    void setParentId(const QString &value) { m_parentId = value; }
    void setColor(const QString &hex) { m_colorHex = hex; }
    void setEditable(bool value);

    // Reads "id", "start", "end" and "name" when present.
    bool parseFromJSON(const QJsonObject &json) override;
    bool update(const QSharedPointer<zov::listItem> &other) override;

signals:
    void editableChanged();

private:
    QString m_name;
    QDateTime m_start;
    QDateTime m_end;
    QString m_conditionType;
    QString m_parentId;
    QString m_colorHex;
    int m_priority = 0;
    bool m_editable = true;
};

} // namespace zov
