#include "standinqueues.h"

#include <QDateTime>
#include <QUrlQuery>

namespace zov::test {

standInQueues::standInQueues(standInExchange &exchange, const QJsonObject &combifetch,
                             QObject *parent)
    : QObject(parent)
    , m_exchange(exchange)
    , m_combifetch(combifetch)
{
    // Any query containing "browse_queues" gets the live queue list; every other fetch gets the
    // fixed object passed to the constructor.
    m_exchange.setHandler("GET", QStringLiteral("/combifetch"), [this](const recordedRequest &request) {
        if (request.query.contains(QLatin1String("browse_queues")))
            return cannedReply::json(QJsonObject{{"queues", m_queues}});
        return cannedReply::json(m_combifetch);
    });
    m_exchange.setHandler("GET", QStringLiteral("/queue/cdr"),
                          [this](const recordedRequest &request) { return callRecordPage(request); });
    m_exchange.setHandler("GET", QStringLiteral("/webchat/history"),
                          [this](const recordedRequest &request) { return chatRecordPage(request); });
    m_exchange.setHandler(
        "POST", QStringLiteral("/queue/<arg>/caller/<arg>/pickup"),
        [this](const recordedRequest &request) {
            const QStringList segments = request.segments();
            // For "/queue/<q>/caller/<c>/pickup" the queue id is segment 1 and the caller id
            // segment 3; value() gives an empty string if a segment is absent.
            const QString queueId = segments.value(1);
            const QString callerId = segments.value(3);
            const QJsonArray callers = queueObject(queueId).value(u"callers").toArray();
            for (const QJsonValue &caller : callers) {
                if (caller.toObject().value(u"id").toString() == callerId) {
                    // Picking up removes the caller, renumbers the rest and pushes a queue event.
                    callerLeaves(queueId, callerId);
                    return cannedReply::json(QJsonObject());
                }
            }
            return cannedReply::json(QJsonObject{{"error", "not found"}}, 404);
        });
    m_exchange.setHandler("PATCH", QStringLiteral("/queue/<arg>/member/<arg>"),
                          [this](const recordedRequest &request) {
                              const QStringList segments = request.segments();
                              // Only a body starting with "paused=" changes anything; a final '1'
                              // pauses and any other ending unpauses, so "paused=0" resumes the
                              // member.
                              if (request.body.startsWith("paused="))
                                  setPaused(segments.value(1), segments.value(3),
                                            request.body.endsWith('1'));
                              return cannedReply::json(QJsonObject());
                          });
    // A join names the user in the form body ("pbx_user_id=<id>"); the service reports the new
    // membership with the queue's next event.
    m_exchange.setHandler("POST", QStringLiteral("/queue/<arg>/member"),
                          [this](const recordedRequest &request) {
                              const QString userId = QUrlQuery(QString::fromUtf8(request.body))
                                                         .queryItemValue(QStringLiteral("pbx_user_id"));
                              // A body without pbx_user_id is answered with success but changes
                              // nothing.
                              if (!userId.isEmpty())
                                  memberJoins(request.segments().value(1), userId);
                              return cannedReply::json(QJsonObject());
                          });
    m_exchange.setHandler("DELETE", QStringLiteral("/queue/<arg>/member/<arg>"),
                          [this](const recordedRequest &request) {
                              const QStringList segments = request.segments();
                              memberLeaves(segments.value(1), segments.value(3));
                              return cannedReply::json(QJsonObject());
                          });
    // Connected here but idle until runDemo() starts the timer.
    connect(&m_demo, &QTimer::timeout, this, &standInQueues::demoStep);
}

QJsonObject standInQueues::member(const QString &queueId, const QString &id,
                                  const QString &userId, const QString &name, int priority,
                                  bool paused)
{
    // Statistics start at zero. The pause flag is stored as 1 or 0, the form setPaused() and
    // memberLeaves() read back.
    QJsonObject one{{"id", id},
                    {"pbx_queue_id", queueId},
                    {"membername", name},
                    {"priority", priority},
                    {"paused", paused ? 1 : 0},
                    {"calls_taken", 0},
                    {"last_call", 0},
                    {"dur_bridged", -1}};
    // Members not tied to a user have no pbx_user_id, so memberJoins() never treats them as
    // duplicates.
    if (!userId.isEmpty())
        one.insert(u"pbx_user_id", userId);
    return one;
}

int standInQueues::indexOf(const QString &queueId) const
{
    // Linear search returning the first queue with the id, or -1 when none has it.
    for (qsizetype i = 0; i < m_queues.size(); ++i)
        if (m_queues.at(i).toObject().value(u"id").toString() == queueId)
            return int(i);
    return -1;
}

QJsonObject standInQueues::queueObject(const QString &queueId) const
{
    const int index = indexOf(queueId);
    return index < 0 ? QJsonObject() : m_queues.at(index).toObject();
}

void standInQueues::replaceQueue(const QJsonObject &queue)
{
    const int index = indexOf(queue.value(u"id").toString());
    // A queue whose id is not in the list is dropped without error.
    if (index >= 0)
        m_queues.replace(index, queue);
}

QJsonObject standInQueues::event(const QString &queueId) const
{
    QJsonObject queue = queueObject(queueId);
    // take() moves members and callers out of the queue copy, so the event's "queue" holds only
    // the queue's own fields, next to the two arrays.
    const QJsonArray members = queue.take(u"members").toArray();
    const QJsonArray callers = queue.take(u"callers").toArray();
    return {{"queue", queue}, {"members", members}, {"callers", callers}};
}

void standInQueues::push(const QString &queueId)
{
    m_exchange.pushEvent(QStringLiteral("Queue"), event(queueId));
}

void standInQueues::callerArrives(const QString &queueId, const QString &callerId,
                                  const QString &number)
{
    QJsonObject queue = queueObject(queueId);
    // An unknown queue is left alone and no event is pushed.
    if (queue.isEmpty())
        return;
    QJsonArray callers = queue.value(u"callers").toArray();
    // Positions are 1-based, so a third caller gets position 3.
    callers.append(QJsonObject{{"id", callerId},
                               {"number", number},
                               {"pbx_queue_id", queueId},
                               {"position", int(callers.size()) + 1},
                               {"wait_time", 0},
                               {"added", QDateTime::currentDateTimeUtc().toString(Qt::ISODate)}});
    queue.insert(u"callers", callers);
    queue.insert(u"waiting", int(callers.size()));
    replaceQueue(queue);
    push(queueId);
}

void standInQueues::callerLeaves(const QString &queueId, const QString &callerId)
{
    QJsonObject queue = queueObject(queueId);
    if (queue.isEmpty())
        return;
    QJsonArray kept;
    for (const QJsonValue &caller : queue.value(u"callers").toArray()) {
        QJsonObject one = caller.toObject();
        if (one.value(u"id").toString() == callerId)
            continue;
        // The remaining callers are renumbered from 1, closing the gap left by the one who left.
        one.insert(u"position", int(kept.size()) + 1);
        kept.append(one);
    }
    queue.insert(u"callers", kept);
    queue.insert(u"waiting", int(kept.size()));
    // Completed and total calls rise by one on every call, whether or not a caller matched.
    queue.insert(u"completed", queue.value(u"completed").toInt() + 1);
    queue.insert(u"total", queue.value(u"total").toInt() + 1);
    replaceQueue(queue);
    push(queueId);
}

void standInQueues::setPaused(const QString &queueId, const QString &memberId, bool paused)
{
    QJsonObject queue = queueObject(queueId);
    QJsonArray members = queue.value(u"members").toArray();
    int available = 0;
    for (qsizetype i = 0; i < members.size(); ++i) {
        QJsonObject one = members.at(i).toObject();
        if (one.value(u"id").toString() == memberId)
            one.insert(u"paused", paused ? 1 : 0);
        // Availability is recounted over all members after the change, as the number that are not
        // paused.
        if (one.value(u"paused").toInt() == 0)
            ++available;
        members.replace(i, one);
    }
    queue.insert(u"members", members);
    queue.insert(u"member_available", available);
    replaceQueue(queue);
    push(queueId);
}

void standInQueues::memberJoins(const QString &queueId, const QString &userId,
                                const QString &name)
{
    QJsonObject queue = queueObject(queueId);
    if (queue.isEmpty())
        return;
    QJsonArray members = queue.value(u"members").toArray();
    // A user already in the queue is not added again, and no event is pushed.
    for (const QJsonValue &one : members)
        if (one.toObject().value(u"pbx_user_id").toString() == userId)
            return;
    // The shown name is the given name, else the name known for the user, else "User " plus the
    // id.
    const QString shown = !name.isEmpty() ? name
                          : m_userNames.value(userId, QStringLiteral("User ") + userId);
    // The new member gets the next member id and a priority one past the current member count.
    members.append(member(queueId, QString::number(m_nextMemberId++), userId, shown,
                          int(members.size()) + 1));
    queue.insert(u"members", members);
    queue.insert(u"member_total", int(members.size()));
    // The new member is not paused, so availability rises by one.
    queue.insert(u"member_available", queue.value(u"member_available").toInt() + 1);
    replaceQueue(queue);
    push(queueId);
}

void standInQueues::memberLeaves(const QString &queueId, const QString &memberId)
{
    QJsonObject queue = queueObject(queueId);
    if (queue.isEmpty())
        return;
    QJsonArray kept;
    int available = 0;
    // Availability is recounted over the members that stay, so removing a paused member leaves it
    // unchanged.
    for (const QJsonValue &one : queue.value(u"members").toArray()) {
        if (one.toObject().value(u"id").toString() == memberId)
            continue;
        if (one.toObject().value(u"paused").toInt() == 0)
            ++available;
        kept.append(one);
    }
    queue.insert(u"members", kept);
    queue.insert(u"member_total", int(kept.size()));
    queue.insert(u"member_available", available);
    replaceQueue(queue);
    push(queueId);
}

cannedReply standInQueues::chatRecordPage(const recordedRequest &request) const
{
    const QUrlQuery query(request.query);
    // A missing limit reads as 0, so a request without one gets an empty page; the total always
    // counts all chat records.
    const int limit = query.queryItemValue(QStringLiteral("limit")).toInt();
    const int from = query.queryItemValue(QStringLiteral("limit_from")).toInt();
    QJsonArray page;
    for (int i = from; i < m_chatRecords.size() && i < from + limit; ++i)
        page.append(m_chatRecords.at(i));
    return cannedReply::json(
        QJsonObject{{"total_session_count", int(m_chatRecords.size())}, {"sessions", page}});
}

void standInQueues::serveFollowUps(const QString &userName)
{
    // This handler exists only once a test calls this method; `userName` is stored as created_by
    // on every handled record.
    m_exchange.setHandler(
        "PATCH", QStringLiteral("/queue/cdr/handled/<arg>"),
        [this, userName](const recordedRequest &request) {
            const QUrlQuery form(QString::fromUtf8(request.body));
            const auto field = [&form](const char *key) {
                return form.queryItemValue(QLatin1String(key), QUrl::FullyDecoded);
            };
            const QString now = QDateTime::currentDateTime().toString(Qt::ISODate);
            for (int row = 0; row < m_records.size(); ++row) {
                QJsonObject record = m_records.at(row).toObject();
                // The last path segment is the call record id; only the first matching record is
                // changed.
                if (record.value(u"id").toString() != request.segments().constLast())
                    continue;
                const QJsonObject handled{
                    {"note", field("note")},
                    {"status", field("status")},
                    {"pbx_user_id", field("assigned_pbx_user_id")},
                    {"assigned_pbx_user_id", field("assigned_pbx_user_id")},
                    {"created_by", userName},
                    {"added", record.value(u"handled").toObject().value(u"added").toString(now)},
                    {"updated", now}};
                record.insert(u"handled", handled);
                m_records.replace(row, record);
                QJsonObject event = handled;
                // The event is the handled object plus the record's queue id and its own id.
                event.insert(u"queue_id", record.value(u"ast_queue_id"));
                event.insert(u"cdr_queue_id", record.value(u"id"));
                m_exchange.pushEvent(QStringLiteral("queue.cdr.handled"), event);
                return cannedReply::json(handled);
            }
            // An unknown record id gets an empty object with status 404.
            return cannedReply::json(QJsonObject{}, 404);
        });
}

cannedReply standInQueues::callRecordPage(const recordedRequest &request) const
{
    const QUrlQuery query(request.query);
    const int limit = query.queryItemValue(QStringLiteral("limit")).toInt();
    const int from = query.queryItemValue(QStringLiteral("limit_from")).toInt();
    // queryItemValue() returns only the first "queues[]" value, so only one queue filters the
    // records.
    const QString queueId = query.queryItemValue(QStringLiteral("queues[]"), QUrl::FullyDecoded);
    const QString disposition = query.queryItemValue(QStringLiteral("disposition"));
    const QString handled = query.queryItemValue(QStringLiteral("handled_status"));
    QJsonArray matching;
    for (const QJsonValue &value : m_records) {
        const QJsonObject record = value.toObject();
        if (!queueId.isEmpty() && record.value(u"ast_queue_id").toString() != queueId)
            continue;
        if (!disposition.isEmpty() && record.value(u"disposition").toString() != disposition)
            continue;
        // A record that was never handled counts as "new" for the handled_status filter.
        if (!handled.isEmpty() &&
            record.value(u"handled").toObject().value(u"status").toString(QStringLiteral("new")) !=
                handled)
            continue;
        matching.append(record);
    }
    QJsonArray page;
    for (int i = from; i < matching.size() && i < from + limit; ++i)
        page.append(matching.at(i));
    // The count is the number of matching records, not the page size.
    return cannedReply::json(QJsonObject{{"count", int(matching.size())}, {"cdr", page}});
}

void standInQueues::runDemo(std::chrono::milliseconds step)
{
    m_demo.start(step);
}

void standInQueues::demoStep()
{
    // Without queues the demo does nothing; otherwise it works only on the first queue.
    if (m_queues.isEmpty())
        return;
    const QString queueId = m_queues.first().toObject().value(u"id").toString();
    ++m_demoStep;
    // Odd steps add a caller named after the step; step 3, for example, adds "demo-3" with the
    // number "+46705550003", the step modulo 1000 padded to four digits.
    if (m_demoStep % 2 == 1) {
        callerArrives(queueId, QStringLiteral("demo-%1").arg(m_demoStep),
                      QStringLiteral("+4670555%1").arg(m_demoStep % 1000, 4, 10, QLatin1Char('0')));
        return;
    }
    // On even steps the oldest caller leaves only while more than two wait, so after the first few
    // steps the queue alternates between two and three callers.
    const QJsonArray callers = queueObject(queueId).value(u"callers").toArray();
    // Two callers stay waiting, so that the queue never looks empty.
    if (callers.size() > 2)
        callerLeaves(queueId, callers.first().toObject().value(u"id").toString());
}

} // namespace zov::test
