#include "standinwebchat.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QUrlQuery>

namespace zov::test {

namespace {
QString nowUtc() { return QDateTime::currentDateTimeUtc().toString(Qt::ISODate); }

// A missing or non-numeric query value reads as 0, so a page request without "limit" returns no
// items.
int queryNumber(const recordedRequest &request, const QString &key)
{
    return QUrlQuery(request.query).queryItemValue(key).toInt();
}
} // namespace

standInWebchat::standInWebchat(standInExchange &exchange, const QString &agentId,
                               QObject *parent)
    : QObject(parent)
    , m_exchange(exchange)
    , m_agentId(agentId)
{
    m_exchange.setHandler("GET", QStringLiteral("/user/omnigroup"),
                          [this](const recordedRequest &) { return cannedReply::json(m_groups); });
    // Only sessions without "terminated_utc" are listed, all inside one channel; terminated
    // sessions still answer the single-session route.
    m_exchange.setHandler("GET", QStringLiteral("/user/webchat/channel"),
                          [this](const recordedRequest &) {
                              QJsonArray sessions;
                              for (const QJsonValue &one : m_sessions)
                                  if (!one.toObject().contains(u"terminated_utc"))
                                      sessions.append(one);
                              return cannedReply::json(QJsonObject{
                                  {"items", QJsonObject{{"channels",
                                                         QJsonArray{QJsonObject{
                                                             {"sessions", sessions}}}}}}});
                          });
    m_exchange.setHandler("GET", QStringLiteral("/user/webchat/session/<arg>"),
                          [this](const recordedRequest &request) {
                              // Segment 3 of "/user/webchat/session/<id>" is the session id; an
                              // unknown id answers 404 with an empty object.
                              const QJsonObject one = session(request.segments().value(3));
                              return one.isEmpty() ? cannedReply::json(QJsonObject(), 404)
                                                   : cannedReply::json(one);
                          });
    m_exchange.setHandler("GET", QStringLiteral("/user/webchat/session/<arg>/message"),
                          [this](const recordedRequest &request) { return messagePage(request); });
    m_exchange.setHandler(
        "POST", QStringLiteral("/user/webchat/session/<arg>/message"),
        [this](const recordedRequest &request) {
            const QString sessionId = request.segments().value(3);
            if (session(sessionId).isEmpty())
                return cannedReply::json(QJsonObject{{"error", "no such session"}}, 404);
            // The text comes from the JSON body's "text_msg"; a body that does not parse gives an
            // empty text, which is still stored.
            const QString text =
                QJsonDocument::fromJson(request.body).object().value(u"text_msg").toString();
            // Messages posted by the client are authored by m_agentId and are stored before any
            // event is pushed.
            const QJsonObject message = messageObject(sessionId, nextMessageId(), m_agentId, text);
            storeMessage(message);
            // The "WebChatReceiveMessage" event for the agent's own message is pushed only when
            // m_echo is set; the reply always carries the message.
            if (m_echo)
                m_exchange.pushEvent(QStringLiteral("WebChatReceiveMessage"), message);
            return cannedReply::json(message);
        });
    // One handler per action; the lambda captures the action name, so each route knows which
    // branch to take.
    for (const QString &action : {QStringLiteral("reserve"), QStringLiteral("unreserve"),
                                 QStringLiteral("terminate")}) {
        m_exchange.setHandler(
            "POST", QStringLiteral("/user/webchat/session/<arg>/action/") + action,
            [this, action](const recordedRequest &request) {
                const QString sessionId = request.segments().value(3);
                if (session(sessionId).isEmpty())
                    return cannedReply::json(QJsonObject{{"error", "no such session"}}, 404);
                // Reserve sets status 1 only when m_assignOnReserve is set, so a test can leave
                // the session unassigned; otherwise it just answers with an empty object.
                if (action == QLatin1String("reserve")) {
                    if (m_assignOnReserve)
                        participantState(sessionId, 1, m_agentId);
                }
                else if (action == QLatin1String("unreserve"))
                    participantState(sessionId, 6, m_agentId);
                else
                    terminate(sessionId, QStringLiteral("AGENT"));
                return cannedReply::json(QJsonObject());
            });
    }
    // Status changes of a session are accepted with an empty answer and change nothing here.
    m_exchange.setReply("POST", QStringLiteral("/user/webchat/session/<arg>/status/<arg>"),
                        cannedReply::json(QJsonObject()));
    m_exchange.setHandler("POST", QStringLiteral("/user/webchat/message/<arg>"),
                          [this](const recordedRequest &request) {
                              const QString messageId = request.segments().value(3);
                              // The message id is searched for across the messages of every
                              // session.
                              for (auto it = m_messages.begin(); it != m_messages.end(); ++it) {
                                  for (const QJsonValue &value : it.value()) {
                                      QJsonObject one = value.toObject();
                                      if (one.value(u"message_id").toString() != messageId)
                                          continue;
                                      // The event carries the found message with the new
                                      // "text_msg" from the body and "msg_state" set to "updated".
                                      one.insert(u"text_msg",
                                                 QJsonDocument::fromJson(request.body)
                                                     .object()
                                                     .value(u"text_msg"));
                                      one.insert(u"msg_state", QStringLiteral("updated"));
                                      m_exchange.pushEvent(QStringLiteral("WebChatMessageUpdate"),
                                                           one);
                                      return cannedReply::json(QJsonObject());
                                  }
                              }
                              // No stored message with that id answers 404.
                              return cannedReply::json(QJsonObject(), 404);
                          });
    m_exchange.setHandler("DELETE", QStringLiteral("/user/webchat/message/<arg>"),
                          [this](const recordedRequest &request) {
                              const QString messageId = request.segments().value(3);
                              for (auto it = m_messages.begin(); it != m_messages.end(); ++it) {
                                  for (const QJsonValue &value : it.value()) {
                                      const QJsonObject one = value.toObject();
                                      if (one.value(u"message_id").toString() != messageId)
                                          continue;
                                      // The delete event carries only the message id, its session
                                      // and the "deleted" state.
                                      m_exchange.pushEvent(
                                          QStringLiteral("WebChatMessageDelete"),
                                          {{"message_id", messageId},
                                           {"session_id", one.value(u"session_id")},
                                           {"msg_state", "deleted"}});
                                      return cannedReply::json(QJsonObject());
                                  }
                              }
                              return cannedReply::json(QJsonObject(), 404);
                          });
    m_exchange.setReply("POST", QStringLiteral("/user/webchat/message/<arg>/status/delivered"),
                        cannedReply::json(QJsonObject()));
    m_exchange.setHandler("GET", QStringLiteral("/user/webchat/history"),
                          [this](const recordedRequest &request) {
                              // History paging is cursor based: pages start after the session
                              // whose id equals "from_session_id", or at the top when it is empty.
                              // Example: history a, b, c, d with from b and limit 1 gives [c]. An
                              // id not found yields an empty page.
                              const QString from = QUrlQuery(request.query)
                                                       .queryItemValue(u"from_session_id"_qs);
                              const int limit = queryNumber(request, u"limit"_qs);
                              QJsonArray page;
                              bool started = from.isEmpty();
                              for (const QJsonValue &value : m_history) {
                                  const QString id =
                                      value.toObject().value(u"session_id").toVariant().toString();
                                  if (!started) {
                                      started = id == from;
                                      continue;
                                  }
                                  if (page.size() < limit)
                                      page.append(value);
                              }
                              return cannedReply::json(
                                  QJsonObject{{"items", QJsonObject{{"sessions", page}}}});
                          });
    m_exchange.setHandler("GET", QStringLiteral("/user/webchat/session/<arg>/history"),
                          [this](const recordedRequest &request) {
                              return historyEventsPage(request);
                          });
    // The timer is connected once here; runDemo only starts it.
    connect(&m_demo, &QTimer::timeout, this, &standInWebchat::demoStep);
}

void standInWebchat::reset()
{
    // Groups, the agent id, the flags and the id counters are left as they are.
    m_sessions = {};
    m_messages.clear();
    m_history = {};
    m_historyEvents.clear();
}

QJsonObject standInWebchat::messageObject(const QString &sessionId, const QString &messageId,
                                          const QString &authorId, const QString &text)
{
    // New messages start undelivered and stamped with the current UTC time.
    return {{"message_id", messageId}, {"session_id", sessionId},
            {"pbx_user_id", authorId},  {"event_type", "text"},
            {"text_msg", text},         {"created_utc", nowUtc()},
            {"delivered", 0}};
}

int standInWebchat::indexOf(const QString &sessionId) const
{
    // A linear search by "session_id"; -1 when the id is unknown.
    for (qsizetype i = 0; i < m_sessions.size(); ++i)
        if (m_sessions.at(i).toObject().value(u"session_id").toString() == sessionId)
            return int(i);
    return -1;
}

QJsonObject standInWebchat::session(const QString &sessionId) const
{
    const int index = indexOf(sessionId);
    // An empty object means the session is unknown, so callers test isEmpty() to answer 404.
    return index < 0 ? QJsonObject() : m_sessions.at(index).toObject();
}

QJsonObject standInWebchat::addSession(const QString &sessionId, const QString &groupId,
                                       const QString &name, const QString &email,
                                       const QString &agentId)
{
    // Name and email become input entries only when given, so a session may have no inputs at all.
    QJsonArray inputs;
    if (!name.isEmpty())
        inputs.append(QJsonObject{{"input_key", "name"}, {"input_value", name}});
    if (!email.isEmpty())
        inputs.append(QJsonObject{{"input_key", "email"}, {"input_value", email}});
    const QJsonObject one{{"session_id", sessionId}, {"omnigroup_id", groupId},
                          {"created_utc", nowUtc()}, {"language", "sv"},
                          {"pbx_user_id", agentId},  {"input", inputs}};
    const int index = indexOf(sessionId);
    // Adding an id that already exists replaces the whole session, which also drops any
    // "terminated_utc" it had.
    if (index >= 0)
        m_sessions.replace(index, one);
    else
        m_sessions.append(one);
    return one;
}

void standInWebchat::forget(const QString &sessionId)
{
    // Removes the session and its messages without pushing any event, so the client is not told.
    const int index = indexOf(sessionId);
    if (index >= 0)
        m_sessions.removeAt(index);
    m_messages.remove(sessionId);
}

void standInWebchat::storeMessage(const QJsonObject &message)
{
    const QString sessionId = message.value(u"session_id").toString();
    // Messages are kept per session in the order they were stored.
    QJsonArray stored = m_messages.value(sessionId);
    stored.append(message);
    m_messages.insert(sessionId, stored);
}

void standInWebchat::addStoredMessages(const QString &sessionId, int count,
                                       const QString &authorId)
{
    for (int i = 0; i < count; ++i)
        storeMessage(messageObject(sessionId, nextMessageId(), authorId,
                                   QStringLiteral("Stored message %1").arg(i + 1)));
}

cannedReply standInWebchat::messagePage(const recordedRequest &request) const
{
    // Offset paging: "limit_from" is the index to start at and "count" is the total. Example: 5
    // stored, limit_from 2 and limit 2 give messages 2 and 3 with count 5.
    const QJsonArray stored = m_messages.value(request.segments().value(3));
    const int limit = queryNumber(request, u"limit"_qs);
    const int from = queryNumber(request, u"limit_from"_qs);
    QJsonArray page;
    for (qsizetype i = from; i < stored.size() && page.size() < limit; ++i)
        page.append(stored.at(i));
    return cannedReply::json(QJsonObject{{"count", int(stored.size())}, {"messages", page}});
}

cannedReply standInWebchat::historyEventsPage(const recordedRequest &request) const
{
    // Same offset paging over the events stored for the session; the reply has no total count.
    const QJsonArray events = m_historyEvents.value(request.segments().value(3));
    const int limit = queryNumber(request, u"limit"_qs);
    const int from = queryNumber(request, u"limit_from"_qs);
    QJsonArray page;
    for (qsizetype i = from; i < events.size() && page.size() < limit; ++i)
        page.append(events.at(i));
    return cannedReply::json(QJsonObject{{"items", QJsonObject{{"events", page}}}});
}

void standInWebchat::visitorArrives(const QString &sessionId, const QString &groupId,
                                    const QString &name, const QString &email)
{
    // The pushed session object is the same one addSession stored, so the event and the session
    // route agree.
    m_exchange.pushEvent(QStringLiteral("WebChatSessionNew"),
                         addSession(sessionId, groupId, name, email));
}

QJsonObject standInWebchat::visitorSays(const QString &sessionId, const QString &text)
{
    // The author id "0" stands for the visitor side; the message is stored before the event goes
    // out.
    const QJsonObject message = messageObject(sessionId, nextMessageId(), u"0"_qs, text);
    storeMessage(message);
    m_exchange.pushEvent(QStringLiteral("WebChatReceiveMessage"), message);
    return message;
}

void standInWebchat::visitorTypes(const QString &sessionId, bool typing)
{
    // Typing maps to status 5 and stopping to status 4; both only push an event.
    participantState(sessionId, typing ? 5 : 4, u"0"_qs);
}

void standInWebchat::visitorLeaves(const QString &sessionId)
{
    terminate(sessionId, QStringLiteral("USER"));
}

void standInWebchat::participantState(const QString &sessionId, int status,
                                      const QString &actor)
{
    const int index = indexOf(sessionId);
    // Only statuses 1 (assign) and 6 (release) change the stored session: 1 sets the actor as its
    // user and 6 sets "0".
    if (index >= 0 && (status == 1 || status == 6)) {
        QJsonObject one = m_sessions.at(index).toObject();
        one.insert(u"pbx_user_id", status == 1 ? actor : u"0"_qs);
        m_sessions.replace(index, one);
    }
    // The event sends the session and actor ids as numbers, and it is pushed even for an unknown
    // session.
    m_exchange.pushEvent(QStringLiteral("WebChatPartStatus"),
                         {{"session_id", sessionId.toInt()},
                          {"status", status},
                          {"meta", QJsonObject{{"pbx_user_id", actor.toInt()}}}});
}

void standInWebchat::terminate(const QString &sessionId, const QString &cause)
{
    const int index = indexOf(sessionId);
    // A terminated session is kept but marked, so the channel list drops it while the
    // single-session route still finds it.
    if (index >= 0) {
        QJsonObject one = m_sessions.at(index).toObject();
        one.insert(u"terminated_utc", nowUtc());
        m_sessions.replace(index, one);
    }
    // The cause is "AGENT" for a terminate request and "USER" when the visitor leaves; the event
    // is pushed even when the session is unknown.
    m_exchange.pushEvent(QStringLiteral("WebChatSessionTerminate"),
                         {{"session_id", sessionId},
                          {"cause_text", cause},
                          {"terminated_utc", nowUtc()}});
}

void standInWebchat::runDemo(const QString &groupId, std::chrono::milliseconds step)
{
    m_demoGroup = groupId;
    m_demo.start(step);
}

void standInWebchat::demoStep()
{
    static const QStringList lines = {
        QStringLiteral("Hello! I have a question about my invoice."),
        QStringLiteral("It says I owe 499 kr, but I cancelled last month."),
        QStringLiteral("Could you check <b>order</b> 5512? https://example.com/orders/5512"),
        QStringLiteral("Thanks, that helps a lot!")};
    // Each session takes eight steps: steps 0 to 7 play session 500, steps 8 to 15 play 501.
    // Example: step 10 gives session 501, phase 2, the first line.
    const QString sessionId = QString::number(500 + m_demoStep / 8);
    const int phase = m_demoStep % 8;
    ++m_demoStep;
    // Phase 0 arrives, 1 starts typing, 2 to 5 say the four lines, 6 does nothing and 7 stops
    // typing; the visitor never leaves.
    if (phase == 0)
        visitorArrives(sessionId, m_demoGroup, QStringLiteral("Maja Lind"),
                       QStringLiteral("maja.lind@example.com"));
    else if (phase == 1)
        visitorTypes(sessionId, true);
    else if (phase >= 2 && phase < 2 + int(lines.size()))
        visitorSays(sessionId, lines.at(phase - 2));
    else if (phase == 7)
        visitorTypes(sessionId, false);
}

} // namespace zov::test
