#pragma once

#include "listitem.h"
#include "warninglevel.h"

#include <QDateTime>
#include <QJsonObject>
#include <QSharedPointer>
#include <QTimer>
#include <functional>

namespace zov {

class list;

/*
 * One step of a call's path through the exchange: the number it came in on, a voice menu and
 * the key pressed there, a queue, a transfer, a user who took it. The owner (a live call or a
 * history row) keeps the steps in a list that the travel builder fills from the service's
 * reply; steps are replaced, never merged. The last step of a live call runs a one-second timer
 * so that the bar's end marker keeps counting.
 */
class callTravel : public listItem
{
    Q_OBJECT
    Q_PROPERTY(QString displayName READ displayName CONSTANT)
    Q_PROPERTY(QString type READ type CONSTANT)
    Q_PROPERTY(QString appValue READ appValue CONSTANT)
    Q_PROPERTY(QString displayTime READ displayTime CONSTANT)
    Q_PROPERTY(QString displayEndTime READ displayEndTime NOTIFY displayEndTimeChanged)
    Q_PROPERTY(zov::WarningLevel::Enum warningLevel READ warningLevel NOTIFY dataChanged)
    Q_PROPERTY(double widthRatio READ widthRatio WRITE setWidthRatio NOTIFY dataChanged)
    Q_PROPERTY(bool roundRightEdge READ roundRightEdge NOTIFY dataChanged)
    Q_PROPERTY(bool roundLeftEdge READ roundLeftEdge NOTIFY dataChanged)
    Q_PROPERTY(bool isHidden READ isHidden CONSTANT)
    Q_PROPERTY(bool isRunning READ isRunning NOTIFY dataChanged)
    Q_PROPERTY(QString callDirection READ callDirection NOTIFY dataChanged)

public:
    using clock = std::function<QDateTime()>;

    callTravel();

    // The time the running end marker counts to; tests put a clock of their own in place, an
    // empty function restores the system's.
    static void setClock(clock now);
    static QDateTime now();

    QJsonObject data() const { return m_data; }
    QString type() const { return m_type; }
    QString dst() const { return m_dst; }
    QString displayName() const { return m_displayName; }
    QString appName() const { return m_appName; }
    QString appValue() const { return m_appValue; }
    QString appId() const { return m_appId; }
    QDateTime timestamp() const { return m_timestamp; }
    QDateTime startTime() const { return m_startTime; }
    void setStartTime(const QDateTime &value) { m_startTime = value; }
    QDateTime endTime() const { return m_endTime; }
    void setEndTime(const QDateTime &value) { m_endTime = value; }
    QString callDirection() const { return m_callDirection; }
    WarningLevel::Enum warningLevel() const { return m_warningLevel; }
    double widthRatio() const { return m_widthRatio; }
    bool roundRightEdge() const { return m_roundRightEdge; }
    bool roundLeftEdge() const { return m_roundLeftEdge; }
    bool isHidden() const { return m_isHidden; }
    bool isRunning() const { return m_timer.isActive(); }

    // The first step of the path shows its local time of day; a later one its offset from the
    // start, "+mm:ss", or "+h:mm:ss" from an hour on.
    QString displayTime() const;
    // The path's length up to now (a running step) or to its end, "+hh:mm:ss"; the hours go on
    // counting past a day.
    QString displayEndTime() const;

    // Only these step types are shown.
    bool accepted() const;
    // A company user's step, whose user the call window can show.
    bool canShowUserInfo() const;

    void runTimer(bool run);
    void setCallDirection(const QString &value);
    // A ratio that is not a number is always stored (and announced).
    void setWidthRatio(double value);
    void setWarningLevel(WarningLevel::Enum value);
    // A voice menu and the key pressed in it join into one segment; the last step is rounded.
    void updateEdgeRoundness(const QSharedPointer<callTravel> &next);
    void updateDisplayName();

    bool parseFromJSON(const QJsonObject &json) override;
    bool update(const QSharedPointer<zov::listItem> &) override { return true; }

signals:
    void displayEndTimeChanged();

private:
    QJsonObject m_data;
    QString m_type;
    QString m_dst;
    QString m_displayName;
    QString m_appName;
    QString m_appValue;
    QString m_appId;
    QDateTime m_timestamp;
    QDateTime m_startTime;
    QDateTime m_endTime;
    QString m_callDirection;
    QTimer m_timer;
    WarningLevel::Enum m_warningLevel = WarningLevel::None;
    double m_widthRatio = -1.0;
    bool m_roundRightEdge = true;
    bool m_roundLeftEdge = true;
    bool m_isHidden = false;
};

/*
 * Turns the service's reply of a call's path ({"info": [step, ...]}) into the owner's step list:
 * only the shown step types are kept, and only the first inbound number; each step gets its share
 * of the bar from the time to the next step, and a queue step a warning when the caller waited
 * past the queue's service level. A history path ends at its "disconnected" step (else `now`);
 * a live one at `now`, with its last step's timer running.
 */
struct callTravelBuilder
{
    enum class variant { history, live };
    // `queues` (may be null) is the registry's queue list, for the service levels.
    static void build(zov::list &steps, const QString &direction, const QJsonObject &reply,
                      variant kind, const QDateTime &now, const zov::list *queues);
};

} // namespace zov
