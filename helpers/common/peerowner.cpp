#include "peerowner.h"

#include <QFile>
#include <QHostAddress>
#include <QList>
#include <QTcpSocket>
#include <QThread>
#include <QtEndian>

#include <cstring>
#include <optional>

#include <unistd.h>

namespace zov {

namespace {

struct socketEnd
{
    QHostAddress address;
    quint16 port = 0;

    bool operator==(const socketEnd &other) const
    {
        return port == other.port &&
               address.isEqual(other.address, QHostAddress::ConvertV4MappedToIPv4);
    }
};

// "0100007F:1E62" from /proc/net/tcp, or the 32 hex digits of an IPv6 address from
// /proc/net/tcp6, and the port. The kernel prints an address as its 32-bit words in memory
// order, each as one number.
std::optional<socketEnd> parseEnd(const QByteArray &text)
{
    const QList<QByteArray> parts = text.split(':');
    if (parts.size() != 2 || (parts[0].size() != 8 && parts[0].size() != 32))
        return std::nullopt;
    quint8 bytes[16] = {};
    for (qsizetype word = 0; word < parts[0].size() / 8; ++word) {
        bool ok = false;
        const quint32 value = parts[0].mid(word * 8, 8).toUInt(&ok, 16);
        if (!ok)
            return std::nullopt;
        std::memcpy(bytes + 4 * word, &value, sizeof(value));
    }
    bool portOk = false;
    const quint16 port = parts[1].toUShort(&portOk, 16);
    if (!portOk)
        return std::nullopt;
    if (parts[0].size() == 8)
        return socketEnd{QHostAddress(qFromBigEndian<quint32>(bytes)), port};
    return socketEnd{QHostAddress(bytes), port};
}

// The uid of the row of one table whose local end is `local` and whose remote end is `remote`.
std::optional<uint> connectionOwner(const QString &tableFile, const socketEnd &local,
                                    const socketEnd &remote)
{
    QFile table(tableFile);
    if (!table.open(QIODevice::ReadOnly))
        return std::nullopt;
    table.readLine(); // the heading
    while (!table.atEnd()) {
        const QList<QByteArray> fields = table.readLine().simplified().split(' ');
        // TIME_WAIT rows (06) are the kernel's own, without an owner.
        if (fields.size() < 8 || fields[3] == "06")
            continue;
        const std::optional<socketEnd> rowLocal = parseEnd(fields[1]);
        const std::optional<socketEnd> rowRemote = parseEnd(fields[2]);
        if (!rowLocal || !rowRemote || !(*rowLocal == local) || !(*rowRemote == remote))
            continue;
        bool ok = false;
        const uint owner = fields[7].toUInt(&ok);
        if (ok)
            return owner;
    }
    return std::nullopt;
}

} // namespace

peerOwner peerOwnerOf(const QTcpSocket &socket)
{
    // The far end's half of the connection is the row whose local end is the peer and whose
    // remote end is this socket. An IPv4 peer may hold an IPv6 socket (its row is in tcp6 with a
    // mapped address), and the other way round.
    const socketEnd peer{socket.peerAddress(), socket.peerPort()};
    const socketEnd self{socket.localAddress(), socket.localPort()};
    if (peer.address.isNull())
        return peerOwner::unknown;
    // The far end's half may reach the table a moment after this end saw the connection.
    for (int attempt = 0; attempt < 5; ++attempt) {
        if (attempt > 0)
            QThread::msleep(2);
        for (const char *table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
            if (const std::optional<uint> owner = connectionOwner(QLatin1String(table), peer, self))
                return *owner == uint(geteuid()) ? peerOwner::own : peerOwner::other;
        }
    }
    return peerOwner::unknown;
}

bool peerIsOwnUser(const QTcpSocket &socket)
{
    return peerOwnerOf(socket) == peerOwner::own;
}

} // namespace zov
