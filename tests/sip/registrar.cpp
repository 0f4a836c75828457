/*
 * Runs a kamailio registrar for the tests in a temporary folder. start() picks two free ports,
 * makes a CA, a second "foreign" CA and a server certificate with openssl, and fills the
 * configuration templates with the ports, the folder and the password. Then it starts kamailio and
 * waits until its control socket exists and both ports accept TCP. The ports must be chosen before
 * the templates are written, and the files must exist before kamailio starts. Later queries run
 * kamcmd against the control socket or scan kamailio's accumulated output.
 */
#include "registrar.h"

#include "peerprocess.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QTcpSocket>
#include <QThread>

namespace {

// Runs a command to its end; empty when it succeeded, else its output.
QString run(const QString &program, const QStringList &arguments, const QString &folder)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    // Merged channels put openssl's error text into the returned message.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        return program + QStringLiteral(": ") + QString::fromLocal8Bit(process.readAll());
    }
    return {};
}

QStringList newKey(const QString &name)
{
    // The key is written without a passphrase (-nodes), so no prompt can block the run.
    return {QStringLiteral("-newkey"),    QStringLiteral("ec"),
            QStringLiteral("-pkeyopt"),   QStringLiteral("ec_paramgen_curve:prime256v1"),
            QStringLiteral("-nodes"),     QStringLiteral("-keyout"),
            name + QStringLiteral(".key")};
}

QStringList selfSignedCa(const QString &name)
{
    // req -x509 signs the new key's certificate with that same key. It is valid for two days and
    // written to name.crt and name.key.
    return QStringList{QStringLiteral("req"),   QStringLiteral("-x509"),
                       QStringLiteral("-days"), QStringLiteral("2"),
                       QStringLiteral("-subj"), QStringLiteral("/CN=") + name,
                       QStringLiteral("-out"),  name + QStringLiteral(".crt")} +
           newKey(name);
}

} // namespace

registrar::registrar() = default;

registrar::~registrar()
{
    stopPeer(kamailio);
}

QString registrar::start()
{
    if (!dir.isValid()) {
        return QStringLiteral("no temporary folder");
    }
    // The ports are free only when probed; kamailio binds them later.
    sipPort = freePort();
    sipTlsPort = freePort();
    QString failure = makeCertificates();
    // After the first failure, the remaining configurations are skipped.
    for (const auto name : {"kamailio.cfg", "tls.cfg"}) {
        if (failure.isEmpty()) {
            failure = writeConfig(QLatin1String(name));
        }
    }
    if (!failure.isEmpty()) {
        return failure;
    }
    startPeer(kamailio, QStringLiteral("kamailio"),
              {QStringLiteral("-f"), dir.filePath(QStringLiteral("kamailio.cfg")),
               QStringLiteral("-DD"), QStringLiteral("-E"), QStringLiteral("-Y"), dir.path(),
               QStringLiteral("-P"), dir.filePath(QStringLiteral("kamailio.pid"))});
    // Polls every 50 ms for up to 15 s. Kamailio exiting ends the wait at once, and its output
    // goes into the message.
    const QDeadlineTimer deadline(15000);
    while (!isListening()) {
        if (deadline.hasExpired() || kamailio.state() == QProcess::NotRunning) {
            return QStringLiteral("kamailio did not start: ") +
                   QString::fromLocal8Bit(kamailio.readAll());
        }
        QThread::msleep(50);
    }
    return {};
}

int registrar::port() const
{
    return sipPort;
}

int registrar::tlsPort() const
{
    return sipTlsPort;
}

QString registrar::caFile() const
{
    return dir.filePath(QStringLiteral("ca.crt"));
}

QString registrar::foreignCaFile() const
{
    return dir.filePath(QStringLiteral("foreign-ca.crt"));
}

QList<registrar::contact> registrar::contacts(const QString &user) const
{
    QProcess kamcmd;
    kamcmd.start(QStringLiteral("kamcmd"),
                 {QStringLiteral("-s"),
                  QStringLiteral("unix:") + dir.filePath(QStringLiteral("ctl.sock")),
                  QStringLiteral("ul.lookup"), QStringLiteral("location"),
                  // "s:" keeps a numeric user name a string
                  QStringLiteral("s:") + user});
    kamcmd.waitForFinished();
    QList<contact> found;
    for (const QString &line : QString::fromUtf8(kamcmd.readAllStandardOutput()).split(u'\n')) {
        const QString field = line.trimmed();
        if (field.startsWith(QLatin1String("Address: "))) {
            // Each "Address: " line, 9 characters long, starts a new contact. A following
            // "User-Agent: " line, 12 characters long, fills in the latest contact. Output from a
            // failed kamcmd or for an unknown user gives an empty list.
            found.append({field.mid(9), {}});
        } else if (field.startsWith(QLatin1String("User-Agent: ")) && !found.isEmpty()) {
            found.last().userAgent = field.mid(12);
        }
    }
    return found;
}

int registrar::registrations(const QString &user)
{
    // readAll consumes the output, so it is kept in log and each call counts from the start of the
    // run.
    log += kamailio.readAll();
    // The trailing line end keeps user 60 from matching the lines of 601.
    return log.count("REGISTER saved for " + user.toUtf8() + '\n');
}

QString registrar::traffic()
{
    log += kamailio.readAll();
    QStringList lines;
    for (const QByteArray &line : log.split('\n')) {
        if (const int at = line.indexOf("traffic: "); at >= 0)
            lines << QString::fromUtf8(line.mid(at + 9));
    }
    return lines.join(u'\n');
}

QString registrar::makeCertificates()
{
    const QString openssl = QStringLiteral("openssl");
    // The subjectAltName lets clients that check the name "localhost" accept the server
    // certificate.
    QFile extensions(dir.filePath(QStringLiteral("server.ext")));
    if (!extensions.open(QIODevice::WriteOnly) ||
        extensions.write("subjectAltName=DNS:localhost\n") < 0) {
        return QStringLiteral("cannot write server.ext");
    }
    extensions.close();
    // The steps run in order: the CSR and server key must exist before ca.key signs them. The
    // foreign CA signs nothing.
    const QList<QStringList> steps = {
        selfSignedCa(QStringLiteral("ca")),
        selfSignedCa(QStringLiteral("foreign-ca")),
        QStringList{QStringLiteral("req"), QStringLiteral("-subj"), QStringLiteral("/CN=localhost"),
                    QStringLiteral("-out"), QStringLiteral("server.csr")} +
            newKey(QStringLiteral("server")),
        {QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"),
         QStringLiteral("server.csr"), QStringLiteral("-CA"), QStringLiteral("ca.crt"),
         QStringLiteral("-CAkey"), QStringLiteral("ca.key"), QStringLiteral("-CAcreateserial"),
         QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-extfile"),
         QStringLiteral("server.ext"), QStringLiteral("-out"), QStringLiteral("server.crt")},
    };
    for (const QStringList &step : steps) {
        if (const QString failure = run(openssl, step, dir.path()); !failure.isEmpty()) {
            return failure;
        }
    }
    return {};
}

// Copies a configuration template of the test data with this run's ports and folder.
QString registrar::writeConfig(const QString &name)
{
    QFile source(QStringLiteral(ZOV_TEST_DATA_DIR "/") + name);
    QFile target(dir.filePath(name));
    if (!source.open(QIODevice::ReadOnly) || !target.open(QIODevice::WriteOnly)) {
        return QStringLiteral("cannot copy ") + name;
    }
    // Each placeholder is replaced at every place it occurs.
    const QString text = QString::fromUtf8(source.readAll())
                             .replace(QLatin1String("@PORT@"), QString::number(sipPort))
                             .replace(QLatin1String("@TLS_PORT@"), QString::number(sipTlsPort))
                             .replace(QLatin1String("@DIR@"), dir.path())
                             .replace(QLatin1String("@PASSWORD@"), password);
    target.write(text.toUtf8());
    return {};
}

bool registrar::isListening() const
{
    // The control socket appears first, then each SIP port must accept a TCP connection within 200
    // ms.
    if (!QFile::exists(dir.filePath(QStringLiteral("ctl.sock")))) {
        return false;
    }
    for (const int each : {sipPort, sipTlsPort}) {
        QTcpSocket probe;
        probe.connectToHost(QHostAddress::LocalHost, each);
        if (!probe.waitForConnected(200)) {
            return false;
        }
    }
    return true;
}
