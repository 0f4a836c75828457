#pragma once

class QTcpSocket;

namespace zov {

// Whether the process on the far end of a local TCP connection runs as this user. Anyone on the
// machine may connect to a loopback port or listen on one; the system's tables of TCP
// connections (/proc/net/tcp and /proc/net/tcp6) name the owner of each end. False when the far
// end's half cannot be found.
bool peerIsOwnUser(const QTcpSocket &socket);

} // namespace zov
