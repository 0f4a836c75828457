#pragma once

#include <QObject>
#include <QStringList>
#include <QTcpServer>

// A listener on a loopback port that notes the path of every HTTP request it gets and answers
// with a one-pixel picture (QML LoopbackListener): an address that outside text names points
// here, and a request that arrives shows that the text was taken as markup.
class loopbackListener : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int port READ port CONSTANT)
    Q_PROPERTY(QStringList paths READ paths NOTIFY pathsChanged)

public:
    explicit loopbackListener(QObject *parent = nullptr);

    int port() const { return m_server.serverPort(); }
    QStringList paths() const { return m_paths; }

signals:
    void pathsChanged();

private:
    void take();

    QTcpServer m_server;
    QStringList m_paths;
};
