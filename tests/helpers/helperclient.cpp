/*
 * Implements the test client for a helper connection. It connects to a local port, optionally
 * sends the hello message with the tests' token, writes raw or JSON bytes, and collects each
 * complete JSON object the helper sends into received. Tests then wait on the count or filter by
 * type.
 */
#include "helperclient.h"

#include <QHostAddress>
#include <QJsonDocument>
#include <QTest>

helperClient::helperClient(QObject *parent)
    : QObject(parent)
{
    // The stream returns only whole objects, so a message split across reads is added once its
    // last bytes arrive.
    connect(&socket, &QTcpSocket::readyRead, this,
            [this] { received.append(m_stream.append(socket.readAll())); });
}

bool helperClient::connectTo(quint16 port, bool greet)
{
    socket.connectToHost(QHostAddress::LocalHost, port);
    // The wait is synchronous with a 5 s limit, and on a timeout nothing is sent.
    if (!socket.waitForConnected(5000))
        return false;
    if (greet)
        send(greeting(token()));
    return true;
}

QByteArray helperClient::token()
{
    // Not from the environment: the first helper built in a test takes the token out of it.
    return QByteArrayLiteral(HELPER_TOKEN);
}

QProcessEnvironment helperClient::programEnvironment()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("ZOV_HELPER_TOKEN"), QString::fromLatin1(token()));
    return environment;
}

QByteArray helperClient::greeting(const QByteArray &token)
{
    return QJsonDocument(QJsonObject{{"type", "hello"}, {"token", QString::fromLatin1(token)}})
        .toJson(QJsonDocument::Compact);
}

void helperClient::send(const QByteArray &bytes)
{
    socket.write(bytes);
    socket.flush();
}

void helperClient::send(const QJsonObject &message)
{
    send(QJsonDocument(message).toJson(QJsonDocument::Compact));
}

bool helperClient::waitFor(qsizetype count)
{
    // qWaitFor keeps processing events, so readyRead can still fill received while it waits.
    return QTest::qWaitFor([&] { return received.size() >= count; }, 5000);
}

QList<QJsonObject> helperClient::ofType(const QString &type) const
{
    QList<QJsonObject> result;
    for (const QJsonObject &message : received)
        if (message.value(QLatin1String("type")).toString() == type)
            result.append(message);
    return result;
}
