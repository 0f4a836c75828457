#pragma once

#include <QApplication>
#include <QString>

class QtLocalPeer;

// The application base class that keeps one instance per user session. A table of the running
// instances' process ids (a file in the guard's private folder, one table per folder) tells a new
// instance which one came first; the peers' lock files decide whether an id still runs, so ids
// left by crashed instances do no harm. Each instance listens on its own socket, and messages go
// to the first instance's socket. The table is no shared-memory segment: its key would come from
// a file name in the shared temporary folder, where another user could make the file and a
// segment first, and so read and change the table.
//
// It is a QApplication: on Linux the tray icon and menus of Qt Labs Platform need Qt Widgets.
class QtSingleApplication : public QApplication
{
    Q_OBJECT

public:
    QtSingleApplication(const QString &appId, int &argc, char **argv);
    // Takes this instance and every dead one out of the table.
    ~QtSingleApplication() override;

    // Whether the process with this id runs; -1: the first instance found at start-up.
    bool isRunning(qint64 pid = -1);
    bool sendMessage(const QString &message, int timeout = 5000, qint64 pid = -1);
    QString applicationId() const { return m_appId; }
    // Why this instance could not look for another one, so that it runs alone, perhaps beside
    // one; empty while the guard works.
    QString guardProblem() const { return m_guardProblem; }

signals:
    void messageReceived(const QString &message, QObject *socket);
    void fileOpenRequest(const QString &file);

protected:
    bool event(QEvent *event) override;

private:
    QString peerId(qint64 pid) const;
    QString tableLockPath() const;
    QString tablePath() const;
    // Leaves the guard off, saying why once in the log.
    void guardFailed(const QString &problem);

    qint64 m_firstPeer = -1;
    // Whether the table is in use: false without a private folder or a table file.
    bool m_guarded = false;
    QtLocalPeer *m_peer = nullptr;
    QString m_appId;
    QString m_guardProblem;
};
