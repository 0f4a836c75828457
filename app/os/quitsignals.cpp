#include "os/quitsignals.h"

#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace zov {

namespace {

constexpr int handledSignals[] = {SIGTERM, SIGINT};
// The end the handler writes to; -1 while no object listens.
std::atomic<int> writeEnd{-1};

void onSignal(int number)
{
    const int saved = errno;
    const int fd = writeEnd.load();
    const auto byte = static_cast<unsigned char>(number);
    if (fd >= 0) {
        // A full socket already holds a request to end.
        [[maybe_unused]] const ssize_t written = ::write(fd, &byte, 1);
    }
    errno = saved;
}

} // namespace

quitSignals::quitSignals(QObject *parent)
    : QObject(parent)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, m_sockets) != 0)
        return;
    // Neither end may block: the handler runs in the middle of anything, and the reader empties
    // the socket in one go.
    for (int fd : m_sockets)
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    writeEnd = m_sockets[0];
    m_notifier = new QSocketNotifier(m_sockets[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &quitSignals::readSignals);

    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int number : handledSignals)
        ::sigaction(number, &action, nullptr);
}

quitSignals::~quitSignals()
{
    if (m_sockets[0] < 0)
        return;
    for (int number : handledSignals)
        ::signal(number, SIG_DFL);
    writeEnd = -1;
    delete m_notifier;
    for (int fd : m_sockets)
        ::close(fd);
}

void quitSignals::readSignals()
{
    unsigned char numbers[16];
    ssize_t count = 0;
    while ((count = ::read(m_sockets[1], numbers, sizeof numbers)) > 0)
        for (ssize_t i = 0; i < count; ++i)
            emit received(numbers[i]);
}

} // namespace zov
