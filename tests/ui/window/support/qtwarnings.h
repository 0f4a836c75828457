#pragma once

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlIncubationController>
#include <QString>
#include <QTest>
#include <QUrl>

#include <memory>

// Warnings of Qt 6.4 itself that the window tests let pass; any other warning fails them.

// Qt 6.4's item views, reset while a delegate of theirs is still being made in the background
// (the lists fill while the dashboard loads), cancel that delegate by its index in the old model
// and warn that the index is out of range; the delegate is dropped all the same.
inline bool isStaleDelegateCancel(const QString &message)
{
    return message.startsWith(QLatin1String("DelegateModel::cancel: index out range"));
}

// The binding error that bindingErrorsAreReported() makes on purpose: the tests' message handlers
// count it here and pass it on to nobody.
inline bool isGateProbe(const QString &message)
{
    return message.contains(QLatin1String("warningGateProbe"));
}
inline int gateProbeReports = 0;

// Makes what the engine still makes in the background (a screen no frame drives any more is
// made too); false when it would not end within 20 s.
inline bool finishLoading(QQmlEngine &engine)
{
    QQmlIncubationController *loading = engine.incubationController();
    return !loading || QTest::qWaitFor(
                           [loading] {
                               loading->incubateFor(10);
                               return loading->incubatingObjectCount() == 0;
                           },
                           20000);
}

// Qt 6.4 leaves its count of creations in progress raised for good when it drops a creation
// half made (a list's row cancelled by a reload while it was still being made in the background),
// and holds every later binding error back. Once nothing loads, nothing is being created: the
// errors held back are reported now, and the count starts again from zero. Returns how many
// creations had been dropped.
int releaseDroppedCreations(QQmlEngine &engine);

// Qt drops the error it held back for an object that goes before the error is reported (a room's
// view that a room switch replaces later in the same case). From now on, whenever the event loop
// starts a pass outside a creation, the held-back errors are reported while their objects are
// still there; once nothing loads in the background either, a count of creations in progress
// that is still raised is one Qt dropped, and it starts again from zero.
void releaseDroppedCreationsBetweenEvents(QQmlEngine &engine);

// Whether a binding error is reported the moment it happens, as it must be for a warning to fail
// a test: Qt holds binding errors back while it counts a creation in progress. Call once nothing
// loads and the dropped creations are released; the engine then ends without naming a count of
// creations in progress.
inline bool bindingErrorsAreReported(QQmlEngine &engine)
{
    const int before = gateProbeReports;
    QQmlComponent probe(&engine);
    probe.setData("import QtQml\nQtObject { property int told: warningGateProbe.missing }",
                  QUrl(QStringLiteral("file:///window-test-gate.qml")));
    const std::unique_ptr<QObject> made(probe.create());
    return made && gateProbeReports == before + 1;
}
