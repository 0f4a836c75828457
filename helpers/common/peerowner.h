#pragma once

class QTcpSocket;

namespace zov {

enum class peerOwner {
    own,   // this user
    other, // another user
    // Not found: the tables could not be read (no descriptor left) or hold no row for the far
    // end (it went away)
    unknown,
};

// Who runs the process on the far end of a local TCP connection. Anyone on the machine may
// connect to a loopback port or listen on one; the system's tables of TCP connections
// (/proc/net/tcp and /proc/net/tcp6) name the owner of each end.
peerOwner peerOwnerOf(const QTcpSocket &socket);
// Whether that is this user; false when it cannot be found.
bool peerIsOwnUser(const QTcpSocket &socket);

} // namespace zov
