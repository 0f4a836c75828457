#pragma once

#include <QList>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A kamailio registrar and proxy on loopback for one test process: digest authentication with
// one password for every user, UDP and TCP on one port and TLS on another, with a certificate
// for "localhost" signed by a CA made for the run. Stopped when the object goes.
class registrar
{
public:
    struct contact
    {
        QString address;
        QString userAgent;
    };

    static inline const QString password = QStringLiteral("kamailio-test-secret");

    registrar();
    ~registrar();

    // Empty when the registrar runs, else what went wrong.
    QString start();
    int port() const;
    int tlsPort() const;
    // The CA that signed the registrar's certificate, and one that did not.
    QString caFile() const;
    QString foreignCaFile() const;
    // The contacts that the user has registered now.
    QList<contact> contacts(const QString &user) const;
    // How many REGISTER requests of the user the registrar has accepted so far.
    int registrations(const QString &user);
    // The requests and replies that passed so far, for the message of a failed test.
    QString traffic();

private:
    QString makeCertificates();
    QString writeConfig(const QString &name);
    bool isListening() const;

    QTemporaryDir dir;
    QProcess kamailio;
    QByteArray log;
    int sipPort = 0;
    int sipTlsPort = 0;
};
