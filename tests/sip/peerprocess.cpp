#include "peerprocess.h"

#include <netinet/in.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>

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

namespace {

// Binds a socket of the type to the port on every address without sharing it, so that any
// socket that holds the port refuses it, also one that shares its address (SO_REUSEADDR, as the
// SIP library and kamailio bind theirs). Port 0 takes one that the system picks. Returns the
// port bound, or 0.
int bindAlone(int type, int port)
{
    const int fd = ::socket(AF_INET, type, 0);
    if (fd < 0) {
        return 0;
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    address.sin_port = htons(quint16(port));
    socklen_t length = sizeof(address);
    int bound = 0;
    if (::bind(fd, reinterpret_cast<sockaddr *>(&address), length) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length) == 0) {
        bound = ntohs(address.sin_port);
    }
    ::close(fd);
    return bound;
}

} // namespace

int freePort()
{
    for (;;) {
        const int port = bindAlone(SOCK_DGRAM, 0);
        if (port > 0 && bindAlone(SOCK_STREAM, port) == port) {
            return port;
        }
    }
}
