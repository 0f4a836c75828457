#pragma once

#include "standinexchange.h"

#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QObject>
#include <QTimer>
#include <chrono>
#include <functional>

namespace zov::test {

/*
 * The user's live calls on the stand-in exchange. It answers GET "/user/calls" with the calls
 * it holds and plays their life cycles: each step (ringing, answered, on hold, transferred,
 * ended) changes one call and pushes a "UserCalls" report with every call on the event feed,
 * as the service does. Tests drive the steps one by one; the demo for local trials repeats a
 * whole life cycle on a timer.
 */
class standInCalls : public QObject
{
    Q_OBJECT

public:
    explicit standInCalls(standInExchange &exchange, QObject *parent = nullptr);
    // Answers GET "/user/calls" again, after a test replaced the route.
    void serve();
    // Serves the call-control requests on the legs it holds as the service does: each changes
    // the call and pushes a report (answer, hang-up, hold, transfers, recording); the others
    // (DTMF, merge, join, wait on a colleague, move) are only taken. A leg it does not hold is
    // answered 404. Again after a test replaced a route.
    void serveControl();

    // The calls by GUID, as the service's calls object holds them; nothing is pushed.
    void setCalls(const QJsonObject &byGuid) { m_calls = byGuid; }
    QJsonObject calls() const { return m_calls; }
    // {"calls": {<GUID>: <call>, ...}}, each call's "duration" counted from its "added" and its
    // "talktime" from its answer, as the service counts them: a hold does not start them again.
    QJsonObject report() const;

    // A remote party {"name", "number"} for the steps.
    static QJsonObject party(const QString &name, const QString &number);

    // A new call ringing on the phone device `account`: an incoming leg is rung ("state" 5) and
    // may be answered here, an outgoing one hears ringing ("state" 4).
    void ring(const QString &guid, const QJsonObject &remote, const QString &direction = "IN",
              const QString &account = "501");
    void answer(const QString &guid);
    void hold(const QString &guid, bool held = true);
    // The remote party becomes another one.
    void transfer(const QString &guid, const QJsonObject &remote);
    void end(const QString &guid);
    // Pushes the report of the calls as they are.
    void push();

    // Repeats ring, answer, hold, unhold, transfer and end of one incoming call, one step per
    // `step`, beside the calls already held.
    void runDemo(std::chrono::milliseconds step);

signals:
    // A DTMF request was taken: the service plays the digit into the call at that leg.
    void dtmfPlayed(const QString &legId, const QString &digit);

private:
    // The GUID of the call with a leg of that id; empty when none.
    QString guidOfLeg(const QString &legId) const;
    // Routes `method` `path` (with "<arg>" for the leg id) to `act` on the leg's call.
    void control(const QByteArray &method, const QString &path,
                 const std::function<void(const QString &guid, const recordedRequest &)> &act);
    void demoStep();
    void setLegState(const QString &guid, int state);

    standInExchange &m_exchange;
    QJsonObject m_calls;
    // When each call (by GUID) was answered.
    QHash<QString, QDateTime> m_answered;
    QTimer m_demo;
    int m_demoStep = 0;
    int m_demoRound = 0;
};

} // namespace zov::test
