#include "peerprocess.h"

#include <QTcpServer>
#include <QUdpSocket>
#include <signal.h>
#include <sys/prctl.h>

void startPeer(QProcess &process, const QString &program, const QStringList &arguments)
{
    process.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    process.waitForStarted();
}

void stopPeer(QProcess &process)
{
    if (process.state() == QProcess::NotRunning) {
        return;
    }
    process.terminate();
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished();
    }
}

int freePort()
{
    for (;;) {
        QTcpServer tcp;
        tcp.listen(QHostAddress::LocalHost, 0);
        QUdpSocket udp;
        if (udp.bind(QHostAddress::LocalHost, tcp.serverPort())) {
            return tcp.serverPort();
        }
    }
}
