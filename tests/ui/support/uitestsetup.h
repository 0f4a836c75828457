#pragma once

#include <QObject>

class QQmlEngine;

// Prepares a QML engine the way the application object does for the user interface: the Styles
// module and the ui tree on the import path, the program's QML types, and in place of the
// application object a stand-in (support/StandIn.qml) with the font loaders of the main window.
class uiTestSetup : public QObject
{
    Q_OBJECT

public:
    // Answers the stand-in application object, owned by the engine's root context.
    static QObject *prepare(QQmlEngine *engine);

public slots:
    void qmlEngineAvailable(QQmlEngine *engine);
};
