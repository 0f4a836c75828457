#pragma once

#include "instance/qtlockedfile.h"

#include <QLocalServer>
#include <QObject>
#include <QString>
#include <chrono>

class QLocalSocket;

// One end of the single-instance channel for one peer id. The lock file tells whether a process
// holds the id; the holder listens on a local socket named after the id and answers each
// message with "ack". Socket and lock file lie in a folder that only the user can enter (the
// session's runtime folder, or one of the user's own under the cache folder), and the socket
// itself is readable by the user alone.
class QtLocalPeer : public QObject
{
    Q_OBJECT

public:
    QtLocalPeer(QObject *parent, const QString &appId);

    // True when another process holds this id (this side can only send); otherwise this peer
    // now holds the lock and listens.
    bool isClient();
    bool sendMessage(const QString &message, int timeout);
    // How long a connection may take to deliver its message before it is dropped.
    void setReceiveTimeout(std::chrono::milliseconds timeout) { m_receiveTimeout = timeout; }

    // "qtsingleapplication-<checksum of the text>-<user id>", both in lower-case hexadecimal.
    static QString appSessionId(const QString &appId);
    // The folder of sockets and lock files, with a trailing "/": the session's runtime folder
    // when it is the user's own with mode 0700, else "qtsingleapplication" under the user's cache
    // folder (made with mode 0700 when missing, set to 0700 when the user's own folder has
    // another mode). Empty when neither is private, with the reason in problem: the guard then
    // neither listens nor locks.
    static QString runtimeFolder(QString *problem = nullptr);

signals:
    void messageReceived(const QString &message, QObject *socket);

private slots:
    void receiveConnection();

private:
    // Reads what has arrived; answers and frees the socket once the message is whole.
    void readMessage(QLocalSocket *socket);

    std::chrono::milliseconds m_receiveTimeout{5000};
    QString m_id;
    QString m_socketName;
    QLocalServer *m_server = nullptr;
    SharedTools::QtLockedFile m_lockFile;
};
