#include "baresippeer.h"

#include "peerprocess.h"
#include "portprobe.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QThread>
#include <sys/socket.h>

bareSipPeer::~bareSipPeer()
{
    control.abort();
    stopPeer(program);
}

bool bareSipPeer::available()
{
    return !QStandardPaths::findExecutable(QStringLiteral("baresip")).isEmpty();
}

namespace {

// baresip listens on its SIP port (UDP and TCP) and, for TLS, on the port after it.
int freeSipPorts()
{
    for (;;) {
        const int port = freePort();
        if (port < 65535 && bindUnshared(SOCK_STREAM, port + 1) == port + 1)
            return port;
    }
}

} // namespace

QString bareSipPeer::start(const QString &user, int registrarPort, const QString &password,
                           const QString &soundFile)
{
    if (!dir.isValid())
        return QStringLiteral("no temporary folder");
    // A port found free may be taken by another program before baresip binds it: then it ends at
    // once, and starts again on other ports.
    for (int attempt = 1;; ++attempt) {
        const QString failure = startOnFreePorts(user, registrarPort, password, soundFile);
        if (failure.isEmpty() || attempt == 3 || !failure.contains("Address already in use"))
            return failure;
        written.clear();
    }
}

QString bareSipPeer::startOnFreePorts(const QString &user, int registrarPort,
                                      const QString &password, const QString &soundFile)
{
    sipPort = freeSipPorts();
    int controlPort = freePort();
    while (controlPort == sipPort || controlPort == sipPort + 1)
        controlPort = freePort();
    QFile config(dir.filePath(QStringLiteral("config")));
    QFile accounts(dir.filePath(QStringLiteral("accounts")));
    if (!config.open(QIODevice::WriteOnly) || !accounts.open(QIODevice::WriteOnly))
        return QStringLiteral("cannot write the configuration");
    // No stdio module: its input is no terminal. The control port is the only way in.
    config.write(QStringLiteral("sip_listen 127.0.0.1:%1\n"
                                "net_interface 127.0.0.1\n"
                                "module_path /usr/lib/baresip/modules\n"
                                "module g711.so\n"
                                "module aufile.so\n"
                                "module account.so\n"
                                "module menu.so\n"
                                "module ctrl_tcp.so\n"
                                "ctrl_tcp_listen 127.0.0.1:%2\n"
                                "audio_source aufile,%3\n"
                                "audio_player aufile,/dev/null\n")
                     .arg(sipPort)
                     .arg(controlPort)
                     .arg(soundFile)
                     .toUtf8());
    accounts.write(QStringLiteral("\"Bare Sip\" <sip:%1@127.0.0.1:%2>;auth_pass=%3;regint=600;"
                                  "answermode=manual\n")
                       .arg(user)
                       .arg(registrarPort)
                       .arg(password)
                       .toUtf8());
    config.close();
    accounts.close();
    startPeer(program, QStringLiteral("baresip"),
              {QStringLiteral("-4"), QStringLiteral("-s"), QStringLiteral("-f"), dir.path()});
    const QDeadlineTimer deadline(15000);
    for (;;) {
        control.connectToHost(QHostAddress::LocalHost, quint16(controlPort));
        if (control.waitForConnected(200))
            return {};
        control.abort();
        // An ended program is noticed, and what it wrote read to its end, only by waiting on it.
        if (program.waitForFinished(0) || program.state() == QProcess::NotRunning)
            return QStringLiteral("baresip ended at its start: ") + output();
        if (deadline.hasExpired())
            return QStringLiteral("baresip did not start: ") + output();
        QThread::msleep(50);
    }
}

void bareSipPeer::command(const QString &name, const QString &parameters)
{
    const QByteArray message =
        QJsonDocument(QJsonObject{{"command", name}, {"params", parameters}, {"token", name}})
            .toJson(QJsonDocument::Compact);
    // Netstrings: "<length>:<bytes>,".
    control.write(QByteArray::number(message.size()) + ':' + message + ',');
    control.flush();
}

QList<QJsonObject> bareSipPeer::events()
{
    pending += control.readAll();
    for (;;) {
        const qsizetype colon = pending.indexOf(':');
        if (colon < 0)
            break;
        bool ok = false;
        const qsizetype length = pending.left(colon).toLongLong(&ok);
        if (!ok || pending.size() < colon + 1 + length + 1)
            break;
        const QJsonObject message =
            QJsonDocument::fromJson(pending.mid(colon + 1, length)).object();
        pending.remove(0, colon + 1 + length + 1);
        if (message.value(u"event").toBool())
            seen.append(message);
    }
    return seen;
}

int bareSipPeer::count(const QString &type, const QString &param)
{
    int found = 0;
    for (const QJsonObject &event : events()) {
        if (event.value(u"type").toString() == type &&
            (param.isNull() || event.value(u"param").toString() == param))
            ++found;
    }
    return found;
}

int bareSipPeer::openCalls()
{
    QSet<QString> open;
    for (const QJsonObject &event : events()) {
        const QString id = event.value(u"id").toString();
        if (id.isEmpty() || event.value(u"class").toString() != QLatin1String("call"))
            continue;
        if (event.value(u"type").toString() == QLatin1String("CALL_CLOSED"))
            open.remove(id);
        else
            open.insert(id);
    }
    return int(open.size());
}

QString bareSipPeer::output()
{
    written += program.readAll();
    return QString::fromUtf8(written);
}

QStringList bareSipPeer::received(const QString &method)
{
    return requestsIn(output(), sipPort, method);
}

QStringList bareSipPeer::requestsIn(const QString &trace, int sipPort, const QString &method)
{
    QStringList found;
    // The trace puts each message after a line "#" (coloured) and a line "UDP <from> -> <to>";
    // the call's status line before it ends with a carriage return only, and a warning before it
    // (a late sound frame on a loaded machine) ends with its own colour reset after the newline.
    static const QRegularExpression separator(
        QStringLiteral("(?:^|[\r\n])(?:\x1b\\[[0-9;]*m)*#\n"));
    const QString toHere = QStringLiteral(" -> 127.0.0.1:%1").arg(sipPort);
    for (const QString &block : trace.split(separator)) {
        const QStringList lines = block.split(u'\n');
        if (lines.size() > 1 && lines.at(0).endsWith(toHere) &&
            lines.at(1).startsWith(method + u' '))
            found.append(block);
    }
    return found;
}
