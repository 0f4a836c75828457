/*
 * Simulates the exchange's live calls: a map of call objects keyed by guid is served on GET
 * /user/calls and pushed as a "UserCalls" feed event after every change. Channel control requests
 * name a local leg id; control() maps it to its call's guid, replies at once and applies the
 * change on the next event loop turn. A demo timer walks one call through ringing, answer, hold,
 * release, transfer and end, then starts again under a new guid. Durations and talk times are
 * computed at report time from the stored added and answered timestamps.
 */
#include "standincalls.h"

#include <QDateTime>
#include <QJsonArray>

namespace zov::test {

namespace {
// Used both for an incoming leg's state text and for every leg state other than 6 in setLegState.
const QString ringText = QStringLiteral("Ring");
} // namespace

standInCalls::standInCalls(standInExchange &exchange, QObject *parent)
    : QObject(parent)
    , m_exchange(exchange)
{
    serve();
    serveControl();
    connect(&m_demo, &QTimer::timeout, this, &standInCalls::demoStep);
}

void standInCalls::serve()
{
    // The reply is built per request, so durations reflect the moment of the request.
    m_exchange.setHandler("GET", QStringLiteral("/user/calls"),
                          [this](const recordedRequest &) { return cannedReply::json(report()); });
}

// Linear scan over every call and all of its local legs; an empty guid means no leg matched, which
// control() turns into a 404.
QString standInCalls::guidOfLeg(const QString &legId) const
{
    for (auto it = m_calls.begin(); it != m_calls.end(); ++it)
        for (const QJsonValue &leg : it.value().toObject().value(u"local").toArray())
            if (leg.toObject().value(u"id").toString() == legId)
                return it.key();
    return {};
}

void standInCalls::control(
    const QByteArray &method, const QString &path,
    const std::function<void(const QString &guid, const recordedRequest &)> &act)
{
    // act is copied into the handler, so it stays valid after control() returns.
    m_exchange.setHandler(method, path, [this, act](const recordedRequest &request) {
        // The second path segment is the leg id in place of <arg> after "channel"; a missing
        // segment yields an empty id and so a 404.
        const QString guid = guidOfLeg(request.segments().value(1));
        if (guid.isEmpty())
            return cannedReply::json(QJsonObject{{"error", "no such channel"}}, 404);
        // The report follows the answer, as the service's feed does.
        QTimer::singleShot(0, this, [act, guid, request] { act(guid, request); });
        return cannedReply::json(QJsonObject{{"status", "ok"}});
    });
}

void standInCalls::serveControl()
{
    // Unknown guids are ignored; the call object is a copy, so it must be written back into
    // m_calls before the push.
    const auto edit = [this](const QString &guid, const std::function<void(QJsonObject &)> &change) {
        if (!m_calls.contains(guid))
            return;
        QJsonObject one = m_calls.value(guid).toObject();
        change(one);
        m_calls.insert(guid, one);
        push();
    };
    const auto exten = [](const recordedRequest &request) {
        // Drops the body's first six bytes and percent-decodes the rest as UTF-8; a body
        // "exten=200" gives "200".
        return QString::fromUtf8(QByteArray::fromPercentEncoding(request.body.mid(6)));
    };
    control("POST", QStringLiteral("/channel/<arg>/answer"),
            [this](const QString &guid, const recordedRequest &) { answer(guid); });
    control("DELETE", QStringLiteral("/channel/<arg>"),
            [this](const QString &guid, const recordedRequest &) { end(guid); });
    control("POST", QStringLiteral("/channel/<arg>/hold"),
            [this](const QString &guid, const recordedRequest &) { hold(guid, true); });
    control("DELETE", QStringLiteral("/channel/<arg>/hold"),
            [this](const QString &guid, const recordedRequest &) { hold(guid, false); });
    control("POST", QStringLiteral("/channel/<arg>/transfer"),
            [this, exten](const QString &guid, const recordedRequest &request) {
                // The transfer target becomes the only remote party, with an empty name and the
                // decoded extension as its number.
                transfer(guid, party(QString(), exten(request)));
            });
    control("POST", QStringLiteral("/channel/<arg>/atxfer"),
            [edit, exten](const QString &guid, const recordedRequest &request) {
                edit(guid, [&](QJsonObject &one) {
                    // Marks an attended transfer in progress; extension 200 gives the id
                    // "atxfer-200". Cancelling removes the mark, and completing ends the call.
                    one.insert(u"atxfer", QJsonObject{{"id", "atxfer-" + exten(request)}});
                });
            });
    control("DELETE", QStringLiteral("/channel/<arg>/atxfer"),
            [edit](const QString &guid, const recordedRequest &) {
                edit(guid, [](QJsonObject &one) { one.remove(u"atxfer"); });
            });
    control("POST", QStringLiteral("/channel/<arg>/atxfer/transfer"),
            [this](const QString &guid, const recordedRequest &) { end(guid); });
    control("POST", QStringLiteral("/channel/<arg>/record"),
            [edit](const QString &guid, const recordedRequest &) {
                edit(guid, [&](QJsonObject &one) {
                    // The recording id is "rec-" plus the guid, which is what the stop handler
                    // matches; the duration starts at 0.
                    one.insert(u"recording",
                               QJsonObject{{"id", "rec-" + guid}, {"duration", 0}});
                });
            });
    m_exchange.setHandler(
        "POST", QStringLiteral("/recording/live/<arg>/stop"), [this](const recordedRequest &request) {
            // The third path segment, after "recording/live", is the recording id to stop.
            const QString recordingId = request.segments().value(2);
            for (auto it = m_calls.begin(); it != m_calls.end(); ++it) {
                QJsonObject one = it.value().toObject();
                if (one.value(u"recording").toObject().value(u"id").toString() != recordingId)
                    continue;
                one.remove(u"recording");
                m_calls.insert(it.key(), one);
                // Pushed on the next loop turn so the reply goes out before the feed event, as in
                // control().
                QTimer::singleShot(0, this, [this] { push(); });
                return cannedReply::json(QJsonObject{{"status", "ok"}});
            }
            return cannedReply::json(QJsonObject{{"error", "no such recording"}}, 404);
        });
    // Accepted with an "ok" reply and no change to any call.
    const auto taken = [](const QString &, const recordedRequest &) {};
    control("POST", QStringLiteral("/channel/<arg>/dtmf"),
            [this](const QString &, const recordedRequest &request) {
                // Without the "digit=" prefix the emitted digit is empty.
                const QByteArray digit = request.body.startsWith("digit=") ? request.body.mid(6)
                                                                            : QByteArray();
                // Emits the leg id from the path, not the call's guid.
                emit dtmfPlayed(request.segments().value(1),
                                QString::fromUtf8(QByteArray::fromPercentEncoding(digit)));
            });
    // Only the first <arg>, the leg, is resolved; the second is never looked at.
    control("POST", QStringLiteral("/channel/<arg>/merge/<arg>"), taken);
    control("POST", QStringLiteral("/channel/<arg>/join/<arg>"), taken);
    control("POST", QStringLiteral("/channel/<arg>/waiton/<arg>"), taken);
    control("POST", QStringLiteral("/channel/<arg>/move-to/account"), taken);
}

QJsonObject standInCalls::party(const QString &name, const QString &number)
{
    return {{"name", name}, {"number", number}};
}

void standInCalls::ring(const QString &guid, const QJsonObject &remote, const QString &direction,
                        const QString &account)
{
    // "IN" gives state 5 with text "Ring", answer 1 and a dialled number; any other direction
    // gives state 4 "Ringing", answer 0 and no number.
    const bool incoming = direction == QLatin1String("IN");
    const QJsonObject leg{{"id", guid + QStringLiteral("-1")},
                          {"pbx_account_id", account},
                          {"state", incoming ? 5 : 4},
                          {"state_text", incoming ? ringText : QStringLiteral("Ringing")},
                          {"answer", incoming ? 1 : 0}};
    // Replaces any call already stored under this guid; the UTC added time drives the reported
    // duration.
    m_calls.insert(guid, QJsonObject{
                             {"added", QDateTime::currentDateTimeUtc().toString(Qt::ISODate)},
                             {"direction", direction},
                             {"did", incoming ? QStringLiteral("+46812340000") : QString()},
                             {"duration", 0},
                             {"talktime", 0},
                             {"local", QJsonArray{leg}},
                             {"remote", QJsonArray{remote}},
                         });
    push();
}

void standInCalls::setLegState(const QString &guid, int state)
{
    // Expects the guid to exist: otherwise an entry holding only an empty local array is inserted.
    // Only the first leg changes, and nothing is pushed here.
    QJsonObject one = m_calls.value(guid).toObject();
    QJsonArray legs = one.value(u"local").toArray();
    if (!legs.isEmpty()) {
        QJsonObject leg = legs.at(0).toObject();
        leg.insert(u"state", state);
        // State 6 is labelled "Up"; any other state gets the ring text.
        leg.insert(u"state_text", state == 6 ? QStringLiteral("Up") : ringText);
        legs.replace(0, leg);
    }
    one.insert(u"local", legs);
    m_calls.insert(guid, one);
}

void standInCalls::answer(const QString &guid)
{
    if (!m_calls.contains(guid))
        return;
    setLegState(guid, 6);
    // The first answer time is kept, so answering again does not restart the talk time.
    if (!m_answered.contains(guid))
        m_answered.insert(guid, QDateTime::currentDateTimeUtc());
    push();
}

QJsonObject standInCalls::report() const
{
    // Works on copies; for a call added 12 s ago and answered 5 s ago, duration is 12 and talktime
    // 5. An unparseable added time leaves the stored duration.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    QJsonObject counted;
    for (auto it = m_calls.begin(); it != m_calls.end(); ++it) {
        QJsonObject one = it.value().toObject();
        const QDateTime added =
            QDateTime::fromString(one.value(u"added").toString(), Qt::ISODate);
        if (added.isValid())
            one.insert(u"duration", int(added.secsTo(now)));
        if (m_answered.contains(it.key()))
            one.insert(u"talktime", int(m_answered.value(it.key()).secsTo(now)));
        counted.insert(it.key(), one);
    }
    return {{"calls", counted}};
}

void standInCalls::hold(const QString &guid, bool held)
{
    if (!m_calls.contains(guid))
        return;
    QJsonObject one = m_calls.value(guid).toObject();
    // A hold object with duration 0 marks the call held; releasing removes it.
    if (held)
        one.insert(u"hold", QJsonObject{{"duration", 0}});
    else
        one.remove(u"hold");
    m_calls.insert(guid, one);
    push();
}

void standInCalls::transfer(const QString &guid, const QJsonObject &remote)
{
    if (!m_calls.contains(guid))
        return;
    QJsonObject one = m_calls.value(guid).toObject();
    // The previous remote parties are replaced by this single one.
    one.insert(u"remote", QJsonArray{remote});
    m_calls.insert(guid, one);
    push();
}

void standInCalls::end(const QString &guid)
{
    // An unknown guid removes nothing but still pushes a report.
    m_calls.remove(guid);
    m_answered.remove(guid);
    push();
}

void standInCalls::push()
{
    m_exchange.pushEvent(QStringLiteral("UserCalls"), report());
}

void standInCalls::runDemo(std::chrono::milliseconds step)
{
    // main starts it with a 5 second step.
    m_demo.start(step);
}

void standInCalls::demoStep()
{
    // The guid follows the round, so round 0 is "demo-0" and the next call is "demo-1".
    const QString guid = QStringLiteral("demo-%1").arg(m_demoRound);
    // Steps 0 to 4 each advance the call once; the following tick ends it, resets the step and
    // starts a new round, six ticks per call.
    switch (m_demoStep++) {
    case 0:
        ring(guid, party(QStringLiteral("Hanna Berg"), QStringLiteral("+46701230001")));
        break;
    case 1:
        answer(guid);
        break;
    case 2:
        hold(guid, true);
        break;
    case 3:
        hold(guid, false);
        break;
    case 4:
        transfer(guid, party(QStringLiteral("Reception"), QStringLiteral("200")));
        break;
    default:
        end(guid);
        m_demoStep = 0;
        ++m_demoRound;
        break;
    }
}

} // namespace zov::test
