#pragma once

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QTcpSocket>

#include "jsonobjectstream.h"

// The main program's end of a helper connection, for tests: sends raw bytes and collects the
// helper's messages as they arrive.
class helperClient : public QObject
{
    Q_OBJECT

public:
    explicit helperClient(QObject *parent = nullptr);

    bool connectTo(quint16 port);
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
