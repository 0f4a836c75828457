#pragma once

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QProcessEnvironment>
#include <QTcpSocket>

#include "jsonobjectstream.h"

// The main program's end of a helper connection, for tests: sends raw bytes and collects the
// helper's messages as they arrive. Helpers built inside a test take the tests' token from the
// test's environment ("ZOV_HELPER_TOKEN", set by ctest); helper programs started by a test get
// it in programEnvironment(), as the program starts its helpers.
class helperClient : public QObject
{
    Q_OBJECT

public:
    explicit helperClient(QObject *parent = nullptr);

    // Connects and, unless told not to, greets the helper with the token as the program does.
    bool connectTo(quint16 port, bool greet = true);
    // The token of the tests' helpers.
    static QByteArray token();
    // The environment of a helper program started by a test: this one's, with the token.
    static QProcessEnvironment programEnvironment();
    // The greeting with a token.
    static QByteArray greeting(const QByteArray &token);
    void send(const QByteArray &bytes);
    void send(const QJsonObject &message);

    // Waits until at least count messages have arrived (QTRY-style, up to 5 s).
    bool waitFor(qsizetype count);
    // Messages of one type, in arrival order.
    QList<QJsonObject> ofType(const QString &type) const;

    QTcpSocket socket;
    QList<QJsonObject> received;

private:
    zov::jsonObjectStream m_stream;
};
