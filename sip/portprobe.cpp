/*
 * Implements the port probe with plain POSIX sockets; once made, the socket is closed before
 * returning, so the port is only tested, never held.
 */
#include "portprobe.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

int bindUnshared(int socketType, int port)
{
    const int fd = ::socket(AF_INET, socketType, 0);
    if (fd < 0) {
        return 0;
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    address.sin_port = htons(static_cast<unsigned short>(port));
    socklen_t length = sizeof(address);
    int bound = 0;
    if (::bind(fd, reinterpret_cast<sockaddr *>(&address), length) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length) == 0) {
        // getsockname reads back the port actually bound, so port 0 yields the one the system
        // picked; any failure leaves 0.
        bound = ntohs(address.sin_port);
    }
    ::close(fd);
    return bound;
}
