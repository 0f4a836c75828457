#pragma once

#include <QObject>

namespace zov {

// Answers whether a TCP connection can be opened to a host and port (a proxy server the user is
// about to configure). Each test uses its own socket, so several may run at once; the outcome
// arrives as one of the two signals.
class proxy : public QObject
{
    Q_OBJECT

public:
    explicit proxy(QObject *parent = nullptr);

    // Starts a test and returns at once. The socket itself uses no proxy.
    Q_INVOKABLE void test(const QString &host, ushort port);

signals:
    void proxyConnectionSuccess();
    void proxyConnectionFailed();
};

} // namespace zov
