/*
 * Starts and stops the test's helper programs as child processes, and finds a port number that
 * both UDP and TCP can bind at the moment of the call.
 */
#include "peerprocess.h"

#include "portprobe.h"

#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>

void startPeer(QProcess &process, const QString &program, const QStringList &arguments,
               QProcess::ProcessChannelMode channels)
{
    // The kernel sends SIGTERM to the child when its parent dies, so a test that crashes leaves no
    // peer running.
    process.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
    process.setProcessChannelMode(channels);
    process.start(program, arguments);
    process.waitForStarted();
}

void stopPeer(QProcess &process)
{
    if (process.state() == QProcess::NotRunning) {
        return;
    }
    process.terminate();
    // A peer that ignores SIGTERM for five seconds is killed.
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished();
    }
}

int freePort()
{
    for (;;) {
        const int port = bindUnshared(SOCK_DGRAM, 0);
        // The UDP bind with port 0 picks a number; it is kept only if a TCP bind of the same
        // number returns it. Otherwise the loop tries a new number.
        if (port > 0 && bindUnshared(SOCK_STREAM, port) == port) {
            return port;
        }
    }
}
