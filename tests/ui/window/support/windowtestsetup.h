#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSharedPointer>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>

namespace zov {
class listItem;
}

class QQmlEngine;
class QWindow;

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
    // Makes what the engine still makes in the background; false when it would not end.
    Q_INVOKABLE bool finishLoading();
    // Reports the binding errors Qt held back for a creation it dropped, while their objects
    // are still there (support/qtwarnings.h).
    Q_INVOKABLE void releaseDroppedCreations();
    // Once the window has gone: nothing loads any more, and a binding error is reported at once,
    // which Qt holds back while it counts a creation in progress (support/qtwarnings.h).
    Q_INVOKABLE bool bindingErrorsAreReported();

    // A real call read from one call object of the service's calls report (its "local" legs,
    // "remote" parties, "hold", "atxfer" ...), kept as the listed call until the run ends.
    Q_INVOKABLE QObject *makeCall(const QString &guid, const QVariantMap &report);
    // Earlier calls with a call's party, each a row of the service's answer ("src", "dst",
    // "direction", "calldate", ...), in the call's history as its party's colleagues saw them.
    Q_INVOKABLE void addEarlierCalls(QObject *call, const QVariantList &rows);

    // A key click on `window` whose text is what the keyboard's layout typed (Option and 5
    // typing "[" on a German Mac), which a test case cannot send: its text is the key's own.
    Q_INVOKABLE void keyClickTyping(QWindow *window, int key, int modifiers, const QString &text);

    // From now on the links that the window hands to the desktop (web, file, share and mail
    // addresses) are taken here in place of the browser, and listed.
    Q_INVOKABLE void catchLinks();
    Q_INVOKABLE QStringList openedLinks() const { return m_openedLinks; }

public slots:
    void qmlEngineAvailable(QQmlEngine *engine);
    // Ends the run as failed when any warning appeared.
    void cleanupTestCase();
    void linkOpened(const QUrl &url) { m_openedLinks << url.toString(); }

private:
    QPointer<QQmlEngine> m_engine;
    QList<QSharedPointer<zov::listItem>> m_calls;
    QStringList m_openedLinks;
};
