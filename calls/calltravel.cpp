/*
 * Turns the service's report of a call's path into steps with a shown name, time labels and a
 * share of the drawn bar. The builder parses each reply entry into a callTravel, drops step types
 * outside the shown set and every inbound number after the first, gives each kept step the first
 * kept step's timestamp as its start, then puts the new steps in place of the old ones in the
 * list. With two or more steps it also sets edge roundness, width ratios and, for queue steps, a
 * warning level. One process-wide clock, replaceable through setClock, feeds the running end
 * marker.
 */
#include "calltravel.h"

#include "contact.h"
#include "contactsmodel.h"
#include "list.h"
#include "queue.h"
#include "utility.h"

#include <QJsonArray>
#include <cmath>

namespace zov {

namespace {

// A function-local static, so every step reads the same clock; it stays an empty function until
// setClock is called.
callTravel::clock &clockFunction()
{
    static callTravel::clock now;
    return now;
}

// Pads to at least two digits: 5 gives "05", while 123 stays "123".
QString twoDigits(qint64 n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// A shown name of a company user or contact: the name, a space and the surname.
QString stepName(const QSharedPointer<contact> &person)
{
    return person->name() + QLatin1Char(' ') + person->surname();
}

const QLatin1String ivrType("PbxAppIvr");
const QLatin1String userType("PbxAppUser");
const QLatin1String didType("dremox_did");
const QLatin1String queueType("app-queue.queue");
const QLatin1String connectedType("connected");
const QLatin1String disconnectedType("disconnected");
} // namespace

callTravel::callTravel()
{
    // Each tick only re-announces displayEndTime; the text itself is worked out from now() each
    // time it is read.
    m_timer.setInterval(1000);
    connect(&m_timer, &QTimer::timeout, this, &callTravel::displayEndTimeChanged);
}

void callTravel::setClock(clock now)
{
    clockFunction() = std::move(now);
}

QDateTime callTravel::now()
{
    const clock &now = clockFunction();
    // An empty clock falls back to the system time.
    return now ? now() : QDateTime::currentDateTime();
}

QString callTravel::displayTime() const
{
    // The builder gives every step the first kept step's timestamp as its start, so the first
    // step, and any later one stamped at that same instant, shows its time of day.
    if (m_startTime == m_timestamp)
        return m_timestamp.toLocalTime().toString(QStringLiteral("hh:mm:ss"));
    // A step stamped before the path start reads as +00:00 rather than a negative offset.
    const qint64 seconds = std::max<qint64>(0, m_startTime.secsTo(m_timestamp));
    // Whole hours are shown once there are some: an offset of 3725 s is +1:02:05, not +02:05.
    const QString minutesAndSeconds = twoDigits(seconds / 60 % 60) + QLatin1Char(':') +
                                      twoDigits(seconds % 60);
    // For example, 125 s gives "+02:05".
    if (seconds < 3600)
        return QLatin1Char('+') + minutesAndSeconds;
    return QLatin1Char('+') + QString::number(seconds / 3600) + QLatin1Char(':') +
           minutesAndSeconds;
}

QString callTravel::displayEndTime() const
{
    // While the timer runs, the end is the current clock; once it stops, the end is m_endTime, set
    // by parseFromJSON for a disconnected step or by the builder for a history path. A missing end
    // or start gives "+00:00:00".
    const QDateTime end = m_timer.isActive() ? now() : m_endTime;
    const qint64 seconds =
        end.isValid() && m_startTime.isValid() ? std::max<qint64>(0, m_startTime.secsTo(end)) : 0;
    // The hours count on past a day rather than wrapping to 00.
    return QLatin1Char('+') + twoDigits(seconds / 3600) + QLatin1Char(':') +
           twoDigits(seconds / 60 % 60) + QLatin1Char(':') + twoDigits(seconds % 60);
}

bool callTravel::accepted() const
{
    static const QStringList shown = {ivrType,
                                      userType,
                                      didType,
                                      queueType,
                                      QStringLiteral("blindtransfer"),
                                      QStringLiteral("return-blind-transfer"),
                                      QStringLiteral("attendedtransfer"),
                                      connectedType};
    // The type must match exactly, case included.
    return shown.contains(m_type);
}

bool callTravel::canShowUserInfo() const
{
    return m_type == userType && !m_appId.isEmpty();
}

void callTravel::runTimer(bool run)
{
    if (run)
        m_timer.start();
    else
        m_timer.stop();
    // Announced even when the timer was already in that state, so isRunning is read again.
    emit dataChanged();
}

void callTravel::setCallDirection(const QString &value)
{
    if (assign(m_callDirection, value))
        emit dataChanged();
}

void callTravel::setWidthRatio(double value)
{
    if (std::isnan(value) || m_widthRatio != value) {
        m_widthRatio = value;
        emit dataChanged();
    }
}

void callTravel::setWarningLevel(WarningLevel::Enum value)
{
    if (assign(m_warningLevel, value))
        emit dataChanged();
}

void callTravel::updateEdgeRoundness(const QSharedPointer<callTravel> &next)
{
    // With no next step this is the last one, and its right edge is rounded.
    if (!next) {
        m_roundRightEdge = true;
        emit dataChanged();
        return;
    }
    // Only a menu step without a key, followed by another menu step, is joined; both touching
    // edges are flattened.
    if (m_type == ivrType && m_appValue.isEmpty() && next->m_type == ivrType) {
        m_roundRightEdge = false;
        next->m_roundLeftEdge = false;
        emit dataChanged();
    }
}

void callTravel::updateDisplayName()
{
    if (m_type == didType) {
        m_displayName = m_dst;
    } else if (m_type == ivrType) {
        // A menu step with a key value shows "Press <key>", otherwise the menu's name.
        m_displayName = m_appValue.isEmpty() ? m_appName : tr("Press %1").arg(m_appValue);
    } else if (m_type == userType) {
        // A user is looked up by its app id with "_user" appended; when none is found, the step is
        // named "Hidden" and flagged.
        if (const auto user = contactsModel::findContactById(m_appId + QStringLiteral("_user"))) {
            m_displayName = stepName(user);
        } else {
            m_displayName = tr("Hidden");
            m_isHidden = true;
        }
    } else if (m_type == QLatin1String("blindtransfer")) {
        m_displayName = tr("Direct Transfer");
    } else if (m_type == QLatin1String("attendedtransfer")) {
        m_displayName = tr("Attended Transfer");
    } else if (m_type == QLatin1String("return-blind-transfer")) {
        m_displayName = tr("Transfer Return");
    } else if (m_type == connectedType) {
        // A connected step names the contact owning the extension in its data; without an
        // extension it shows its raw type.
        if (m_data.contains(u"extension")) {
            const QString extension = utility::parseString(m_data.value(u"extension"));
            if (const auto person = contactsModel::findContactByNumber(extension)) {
                m_displayName = stepName(person);
            } else {
                m_displayName = tr("Hidden");
                m_isHidden = true;
            }
        } else {
            m_displayName = m_type;
        }
    } else if (m_type == queueType) {
        m_displayName = m_appName;
    } else {
        // Any other type shows its raw type string.
        m_displayName = m_type;
    }
}

bool callTravel::parseFromJSON(const QJsonObject &json)
{
    readDateTime(json, u"timestamp", m_timestamp);
    readString(json, u"app", m_type);
    readString(json, u"dst", m_dst);
    readString(json, u"app_name", m_appName);
    readString(json, u"app_value", m_appValue);
    readString(json, u"app_id", m_appId);
    // A "data" value that is not an object becomes an empty object.
    if (json.contains(u"data"))
        m_data = json.value(u"data").toObject();
    // A disconnected step ends at its own time. The builder never keeps such a step, but a history
    // path takes its time as the path's end.
    if (m_type == disconnectedType)
        m_endTime = m_timestamp;
    updateDisplayName();
    return true;
}

// --- Builder ----------------------------------------------------------------------------------

void callTravelBuilder::build(zov::list &steps, const QString &direction,
                              const QJsonObject &reply, variant kind, const QDateTime &now,
                              const zov::list *queues)
{
    // A history path's end moves to each disconnected step it meets, so the last one wins; a live
    // path ends at `now`.
    QDateTime pathEnd = now;
    QDateTime pathStart;
    bool inboundKept = false;
    QList<QSharedPointer<listItem>> kept;
    for (const QJsonValue &entry : reply.value(u"info").toArray()) {
        auto step = QSharedPointer<callTravel>::create();
        step->setCallDirection(direction);
        step->parseFromJSON(entry.toObject());
        if (!step->accepted()) {
            if (kind == variant::history && step->type() == disconnectedType)
                pathEnd = step->timestamp();
            continue;
        }
        if (step->type() == didType) {
            // Only the first inbound number is shown.
            if (inboundKept)
                continue;
            inboundKept = true;
        }
        // The first kept step with a valid timestamp fixes the path start for every step from then
        // on.
        if (!pathStart.isValid())
            pathStart = step->timestamp();
        step->setStartTime(pathStart);
        kept.append(step);
    }
    // The new path takes the old one's place without the list passing through empty: a path
    // fetched again at each change of a live call leaves its view standing.
    const int before = steps.count();
    steps.insert(0, kept);
    // With 3 old and 2 new steps, the list briefly holds 5, with the old three from index 2 on;
    // those three are then removed.
    steps.remove(int(kept.size()), before);
    if (kind == variant::live && !kept.isEmpty())
        kept.last().objectCast<callTravel>()->runTimer(true);
    // A lone step keeps its initial width of -1, its default edges and, on a history path, no end
    // time from here.
    if (kept.size() < 2)
        return;

    const auto first = kept.first().objectCast<callTravel>();
    // The whole path length in ms, from the first kept step to the path end.
    const double total = double(first->timestamp().msecsTo(pathEnd));
    for (int i = 0; i < kept.size(); ++i) {
        const auto step = kept.at(i).objectCast<callTravel>();
        const auto next = i + 1 < kept.size() ? kept.at(i + 1).objectCast<callTravel>()
                                               : QSharedPointer<callTravel>();
        step->updateEdgeRoundness(next);
        if (kind == variant::history)
            step->setEndTime(pathEnd);
        // Each step spans up to the next step, the last one up to the path end. Steps at 0 s and
        // 30 s, with the end at 120 s, get 0.25 and 0.75. A zero total gives a ratio that is not a
        // number or is infinite.
        const qint64 span = step->timestamp().msecsTo(next ? next->timestamp() : pathEnd);
        step->setWidthRatio(double(span) / total);
        if (step->type() == queueType && !step->appId().isEmpty() && queues) {
            if (const auto waitedIn = queues->find(step->appId()).objectCast<queue>()) {
                // The service level and the wait are both taken in seconds. With a level of 20, a
                // wait of 45 s is a Warning, 30 s is a Notice, and 15 s sets nothing.
                const double level = waitedIn->serviceLevelTime();
                const double waited = double(span) / 1000.0;
                if (waited > 2 * level)
                    step->setWarningLevel(WarningLevel::Warning);
                else if (waited >= level)
                    step->setWarningLevel(WarningLevel::Notice);
            }
        }
    }
}

} // namespace zov
