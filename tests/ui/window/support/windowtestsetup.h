#pragma once

#include <QList>
#include <QObject>
#include <QSharedPointer>
#include <QVariantMap>

namespace zov {
class listItem;
}

class QQmlEngine;

// Prepares an engine for the main window with a stand-in application object
// (support/AppStandIn.qml): the component setup of the other QML tests, the enumerations and
// types the window uses, and the context properties the application object sets.
class windowTestSetup : public QObject
{
    Q_OBJECT

public:
    // Answers the stand-in application object.
    static QObject *prepare(QQmlEngine *engine);

    // Counts every warning from now on, also those of windows that are being torn down after a
    // test function; called by the test cases once the test library's logging runs.
    Q_INVOKABLE void countWarnings();

    // A real call read from one call object of the service's calls report (its "local" legs,
    // "remote" parties, "hold", "atxfer" ...), kept as the listed call until the run ends.
    Q_INVOKABLE QObject *makeCall(const QString &guid, const QVariantMap &report);

public slots:
    void qmlEngineAvailable(QQmlEngine *engine);
    // Ends the run as failed when any warning appeared.
    void cleanupTestCase();

private:
    QList<QSharedPointer<zov::listItem>> m_calls;
};
