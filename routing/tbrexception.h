/*
 * Declares a list item describing one destination for time-based routing exceptions. It has nine
 * string properties, all notifying through dataChanged, and two read-only texts computed from
 * them.
 */
#pragma once

#include "listitem.h"

namespace zov {

// A destination that an exception of a time-based routing may send calls to (a ring group, an
// announcement, a queue ...), as the service offers them for new exceptions.
class tbrException : public listItem
{
    Q_OBJECT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY dataChanged)
    Q_PROPERTY(QString conditionType READ conditionType WRITE setConditionType NOTIFY dataChanged)
    Q_PROPERTY(QString colorHex READ colorHex WRITE setColorHex NOTIFY dataChanged)
    Q_PROPERTY(QString destinationAppName READ destinationAppName WRITE setDestinationAppName NOTIFY
                   dataChanged)
    Q_PROPERTY(QString destinationDescription READ destinationDescription WRITE
                   setDestinationDescription NOTIFY dataChanged)
    Q_PROPERTY(QString destinationExtension READ destinationExtension WRITE setDestinationExtension
                   NOTIFY dataChanged)
    Q_PROPERTY(QString destinationId READ destinationId WRITE setDestinationId NOTIFY dataChanged)
    Q_PROPERTY(
        QString destinationName READ destinationName WRITE setDestinationName NOTIFY dataChanged)
    Q_PROPERTY(QString destinationPbxDestinationId READ destinationPbxDestinationId WRITE
                   setDestinationPbxDestinationId NOTIFY dataChanged)
    Q_PROPERTY(QString displayName READ displayName NOTIFY dataChanged)
    // "Queue, Ring" and the like: the kind of destination and what it does, translated.
    Q_PROPERTY(QString destinationLabel READ destinationLabel NOTIFY dataChanged)

public:
    // All fields start empty until parseFromJSON or the setters fill them.
    tbrException() = default;

    QString name() const { return m_name; }
    QString conditionType() const { return m_conditionType; }
    QString colorHex() const { return m_colorHex; }
    QString destinationAppName() const { return m_destinationAppName; }
    QString destinationDescription() const { return m_destinationDescription; }
    QString destinationExtension() const { return m_destinationExtension; }
    QString destinationId() const { return m_destinationId; }
    QString destinationName() const { return m_destinationName; }
    QString destinationPbxDestinationId() const { return m_destinationPbxDestinationId; }
    // Returns the name, except that "Closed" in any case becomes its translation.
    QString displayName() const;
    QString destinationLabel() const;

    void setName(const QString &value);
    void setConditionType(const QString &value);
    void setColorHex(const QString &value);
    void setDestinationAppName(const QString &value);
    void setDestinationDescription(const QString &value);
    void setDestinationExtension(const QString &value);
    void setDestinationId(const QString &value);
    void setDestinationName(const QString &value);
    void setDestinationPbxDestinationId(const QString &value);

    // Reads the top-level name, condition type and color, then the nested destination object when
    // present; it always returns true.
    bool parseFromJSON(const QJsonObject &json) override;
    // Copies nothing: the list is replaced on every load.
    bool update(const QSharedPointer<zov::listItem> &other) override;

private:
    // Matched by the search filter in timeBasedRouting, and sent as the name of a newly created
    // exception.
    QString m_name;
    // requestExceptions keeps only items whose condition type is "standard".
    QString m_conditionType;
    // Filled with a fixed fallback when the service sends an empty color.
    QString m_colorHex;
    // Looked up, lowered, in the kinds table of destinationLabel.
    QString m_destinationAppName;
    QString m_destinationDescription;
    QString m_destinationExtension;
    QString m_destinationId;
    // Looked up, lowered, in the actions table of destinationLabel, and shown raw when absent.
    QString m_destinationName;
    // Sent as pbx_destination_id when an exception is created from this item.
    QString m_destinationPbxDestinationId;
};

} // namespace zov
