#pragma once

#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QString>
#include <QTcpSocket>
#include <QTemporaryDir>

// baresip as an independent phone of another maker: registered at the registrar as one user,
// driven through its TCP control (dial, accept, hold, hangup ...), with its call events and
// its SIP trace kept for the checks. It plays a sound file as its microphone and answers only
// when told. Stopped when the object goes.
class bareSipPeer
{
public:
    ~bareSipPeer();

    // Whether the program is installed.
    static bool available();

    // Starts it registered as `user` at the registrar on loopback `registrarPort`, with the
    // registrar's password; empty when it runs and its control answers, else what went wrong.
    QString start(const QString &user, int registrarPort, const QString &password,
                  const QString &soundFile);
    // Sends a control command such as "dial" with "sip:601@127.0.0.1:5060", "accept", "hold",
    // "resume", "hangup"; the answer comes later, among the events.
    void command(const QString &name, const QString &parameters = QString());

    // The call events so far ("type": "CALL_INCOMING", "CALL_ESTABLISHED", "CALL_CLOSED",
    // "CALL_DTMF_START" ...; "param", "peeruri", "id"), oldest first. Reads what has arrived.
    QList<QJsonObject> events();
    // How many events of that type have arrived; `param` narrows to those with that value.
    int count(const QString &type, const QString &param = QString());
    // The calls that have begun and not ended.
    int openCalls();
    // What the program wrote so far, the SIP messages it sent and received included.
    QString output();
    // The SIP requests of that method ("INVITE", "BYE" ...) that it has received, whole,
    // oldest first: a re-INVITE whose offer says "a=sendonly" puts it on hold.
    QStringList received(const QString &method);
    // The same, read from a trace that baresip listening on `sipPort` wrote.
    static QStringList requestsIn(const QString &trace, int sipPort, const QString &method);

private:
    QString startOnFreePorts(const QString &user, int registrarPort, const QString &password,
                             const QString &soundFile);

    QTemporaryDir dir;
    QProcess program;
    QTcpSocket control;
    QByteArray pending;
    QByteArray written;
    QList<QJsonObject> seen;
    int sipPort = 0;
};
