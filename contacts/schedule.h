#pragma once

#include "listitem.h"

#include <QDateTime>
#include <QEnableSharedFromThis>
#include <climits>

namespace zov {

class color;
class icon;
class profile;

/*
 * One calendar entry: a span of time, maybe repeating, that puts a user into a presence profile,
 * or an opening-hours entry of a time-based routing (whose routing-only fields the routing code
 * sets). It resolves its profile, colour and icon from the registry's catalogues and answers
 * whether "now" lies in one of its occurrences. Every schedule is made with
 * QSharedPointer<schedule>::create(): the occurrence walk copies it through update().
 */
class schedule : public listItem, public QEnableSharedFromThis<schedule>
{
    Q_OBJECT
    Q_MOC_INCLUDE("color.h")
    Q_MOC_INCLUDE("icon.h")
    Q_MOC_INCLUDE("profile.h")
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(QString displayName READ displayName CONSTANT)
    Q_PROPERTY(QDateTime start READ start CONSTANT)
    Q_PROPERTY(QDateTime end READ end CONSTANT)
    Q_PROPERTY(QDateTime repeatEveryEnd READ repeatEveryEnd CONSTANT)
    Q_PROPERTY(QString repeat READ repeat CONSTANT)
    Q_PROPERTY(QString origin READ origin CONSTANT)
    Q_PROPERTY(QString conditionType READ conditionType CONSTANT)
    Q_PROPERTY(QString parentId READ parentId CONSTANT)
    Q_PROPERTY(int priority READ priority CONSTANT)
    Q_PROPERTY(int repeatEvery READ repeatEvery CONSTANT)
    Q_PROPERTY(int column READ column CONSTANT)
    Q_PROPERTY(int columns READ columns CONSTANT)
    Q_PROPERTY(int width READ width CONSTANT)
    Q_PROPERTY(bool isRepeatable READ isRepeatable CONSTANT)
    Q_PROPERTY(bool isExchanged READ isExchanged CONSTANT)
    Q_PROPERTY(bool editable READ editable WRITE setEditable NOTIFY editableChanged)
    Q_PROPERTY(int secondsToStart READ secondsToStart NOTIFY secondsToStartChanged)
    Q_PROPERTY(zov::color *color READ qmlColor CONSTANT)
    Q_PROPERTY(zov::icon *icon READ qmlIcon CONSTANT)
    Q_PROPERTY(zov::profile *profile READ qmlProfile CONSTANT)

public:
    schedule();
    ~schedule() override;

    QString name() const { return m_name; }
    // The name, or the translated "Closed" for a name that is "Closed" in any letter case.
    QString displayName() const;
    QDateTime start() const { return m_start; }
    QDateTime end() const { return m_end; }
    // No occurrence starts at or after it; invalid: no limit.
    QDateTime repeatEveryEnd() const { return m_repeatEveryEnd; }
    // "no-repeat", "workdays", "daily", "weekly", "monthly" or "yearly".
    QString repeat() const { return m_repeat; }
    QString origin() const { return m_origin; }
    QString conditionType() const { return m_conditionType; }
    QString parentId() const { return m_parentId; }
    int priority() const { return m_priority; }
    int repeatEvery() const { return m_repeatEvery; }
    int column() const { return m_column; }
    int columns() const { return m_columns; }
    int width() const { return m_width; }
    bool editable() const { return m_editable; }
    QString calendarId() const { return m_calendarId; }
    QString userId() const { return m_userId; }
    QString colorId() const { return m_colorId; }
    QString iconId() const { return m_iconId; }
    QString profileId() const { return m_profileId; }
    // The priority of the entry's profile; INT_MAX when not given.
    int profilePriority() const { return m_profilePriority; }
    bool isRepeatable() const;
    bool isExchanged() const { return m_origin == QLatin1String("exchange"); }
    // Seconds until the start, until the end while it runs, -1 after the end.
    int secondsToStart() const;
    // Milliseconds from start to end.
    qint64 duration() const;

    QSharedPointer<zov::profile> profile() const { return m_profile; }
    QSharedPointer<zov::color> color() const { return m_color; }
    QSharedPointer<zov::icon> icon() const { return m_icon; }
    // The colour's hex text; empty without a colour.
    QString colorHex() const;
    zov::profile *qmlProfile() const { return m_profile.data(); }
    zov::color *qmlColor() const { return m_color.data(); }
    zov::icon *qmlIcon() const { return m_icon.data(); }

    // Whether now lies in one of the occurrences, end included.
    bool isActive() const;
    // The occurrence that holds now, else the next one; null when there is none.
    QSharedPointer<schedule> activeOrNextOccurence();
    // The occurrence after this one, as a new schedule; null when there is none.
    QSharedPointer<schedule> activeOrNextOccurenceHelper();

    // The scheduler's setters on its own copies: plain assignments.
    void setStart(const QDateTime &value) { m_start = value; }
    void setEnd(const QDateTime &value) { m_end = value; }
    void setRepeatEvery(int value) { m_repeatEvery = value; }
    void setWidth(int value) { m_width = value; }
    void setColumn(int value) { m_column = value; }
    void setColumns(int value) { m_columns = value; }
    // The routing code's setters of its entries.
    void setConditionType(const QString &value) { m_conditionType = value; }
    void setPriority(int value) { m_priority = value; }
    void setParentId(const QString &value) { m_parentId = value; }
    // A new colour named "custom" with that hex text.
    void setColor(const QString &hex);
    void setEditable(bool value);

    bool parseFromJSON(const QJsonObject &json) override;
    bool update(const QSharedPointer<zov::listItem> &other) override;

public slots:
    // Asks the service to delete the entry; the feed's delete event brings the change.
    void remove();
    void updateSecondsToStart() { emit secondsToStartChanged(); }

signals:
    void secondsToStartChanged();
    void editableChanged();

private:
    QSharedPointer<schedule> makeCopy();
    // Moves an occurrence on by `steps` repetitions; false when the repeat kind cannot or the
    // moved occurrence would start at or after the repeat end.
    bool advance(QDateTime &start, QDateTime &end, qint64 steps) const;
    // The occurrence that holds now, else the next one.
    bool findOccurrence(QDateTime &start, QDateTime &end) const;

    QString m_name;
    QDateTime m_start;
    QDateTime m_end;
    QDateTime m_repeatEveryEnd;
    QString m_origin;
    QString m_conditionType;
    QString m_repeat;
    int m_repeatEvery = 1;
    bool m_editable = true;
    QString m_calendarId;
    QString m_userId;
    QString m_parentId;
    QString m_colorId;
    QString m_iconId;
    QString m_profileId;
    int m_profilePriority = INT_MAX;
    int m_priority = 0;
    QSharedPointer<zov::profile> m_profile;
    QSharedPointer<zov::color> m_color;
    QSharedPointer<zov::icon> m_icon;
    int m_width = 0;
    int m_column = 0;
    int m_columns = 0;
};

} // namespace zov
